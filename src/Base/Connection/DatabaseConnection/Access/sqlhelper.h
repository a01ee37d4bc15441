#pragma once

#include "Domain/Types/EnumValues.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <QTime>
#include <QVariant>

#include <limits>
#include <optional>

// Readers for columns that may be NULL: the driver hands NULL over as an empty string-typed
// variant, so an empty text counts as missing and yields the default.
namespace quorin::base::connection::databaseconnection::sqlhelper {

Q_DECLARE_LOGGING_CATEGORY(SQLHELPER)

bool isSqlValueValid(const QVariant& v);
QVariant readSqlValue(const QVariant& v, const QVariant& defaultValue);
QString readStringSqlValue(const QVariant& v, const QString& defaultValue);
// A number outside the type's range is refused with a warning and gives the default: cut to 32
// bits it would be another number (2^32 would read as 0).
int readIntSqlValue(const QVariant& v, int defaultValue);
unsigned int readUIntSqlValue(const QVariant& v, unsigned int defaultValue);
float readFloatSqlValue(const QVariant& v, float defaultValue);
// 0 and 1 (as numbers or texts) and the texts "true" and "false"; any other text is no flag and
// gives the default, with a warning.
bool readBoolSqlValue(const QVariant& v, bool defaultValue);
QDateTime readDateTimeSqlValue(const QVariant& v, const QDateTime& defaultValue);
QTime readTimeSqlValue(const QVariant& v, const QTime& defaultValue);

// The whole number a value holds, from `minimum` to `maximum`; nothing for NULL, for what is no
// whole number and, with a warning, for a number out of that range. For readers whose fallback
// is not the conversion's zero.
std::optional<qint64> readIntegerSqlValue(const QVariant& v, qint64 minimum, qint64 maximum);

// The enumeration value a stored number names. NULL, what is no whole number and, with a warning,
// a number the enumeration does not hold give the default; such a number is never cast.
template <typename Enum>
Enum readEnumSqlValue(const QVariant& v, Enum defaultValue)
{
    const std::optional<qint64> number =
        readIntegerSqlValue(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    if (number && !domain::types::EnumValues<Enum>::contains(*number))
        qCWarning(SQLHELPER) << "A stored number names no value of its kind and is not used:" << *number;
    return domain::types::enumFromInteger(number, defaultValue);
}

} // namespace quorin::base::connection::databaseconnection::sqlhelper
