/*
 * Reads typed values from driver results, where NULL arrives as an empty text. isSqlValueValid
 * decides what counts as present, and readSqlValue returns either the value or the default. The
 * integer readers share readInteger, which sorts a value into one of four outcomes before any
 * narrowing. readNumber and readIntegerSqlValue then map those outcomes to their own fallbacks,
 * and out-of-range numbers are logged under the SQLHELPER category.
 */
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <cmath>
#include <limits>

namespace quorin::base::connection::databaseconnection::sqlhelper {

Q_LOGGING_CATEGORY(SQLHELPER, "quorin.sqlhelper")

namespace {

// The outcomes of reading an integer; each caller decides what a missing, unreadable or
// out-of-range value gives.
enum class Integer { VALUE, MISSING, NOT_A_NUMBER, OUT_OF_RANGE };

// QVariant::toInt(&ok) cuts a 64-bit value and still says ok, so the value is read at full width
// and compared with the range first.
Integer readInteger(const QVariant& v, qint64 minimum, qint64 maximum, qint64* value)
{
    if (!isSqlValueValid(v))
        return Integer::MISSING;
    qint64 number = 0;
    // A floating value is checked against the range as a double before rounding, so 1e12 read as
    // an int is refused rather than converted.
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
        const double real = v.toDouble();
        if (!std::isfinite(real))
            return Integer::NOT_A_NUMBER;
        if (real < double(minimum) || real > double(maximum))
            return Integer::OUT_OF_RANGE;
        // Rounds to the nearest whole number, for example 2.5 gives 3.
        number = qRound64(real);
    } else {
        bool ok = false;
        number = v.toLongLong(&ok);
        if (!ok) {
            // A text may hold a whole number beyond 64 bits; that is out of range, not unreadable.
            bool isReal = false;
            const double real = v.toString().toDouble(&isReal);
            // Example: the text "1e20" fails toLongLong but is a whole double above the 64-bit
            // maximum, so it is OUT_OF_RANGE; "2.5" and "abc" are NOT_A_NUMBER.
            const bool beyond = isReal && std::isfinite(real) && real == std::floor(real)
                                && (real < double(minimum) || real > double(maximum));
            return beyond ? Integer::OUT_OF_RANGE : Integer::NOT_A_NUMBER;
        }
    }
    // Example: "3000000000" read for an int converts to 3000000000 as 64 bits, which exceeds
    // 2147483647 and is refused here.
    if (number < minimum || number > maximum)
        return Integer::OUT_OF_RANGE;
    *value = number;
    return Integer::VALUE;
}

void warnOutOfRange(const QVariant& v)
{
    qCWarning(SQLHELPER) << "A stored number is out of range and not used:" << v.toString();
}

template <typename Number>
Number readNumber(const QVariant& v, Number defaultValue)
{
    qint64 number = 0;
    // The target type's own limits form the range, so readUIntSqlValue refuses -1 instead of
    // wrapping it to 4294967295.
    switch (readInteger(v, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max(), &number)) {
    case Integer::VALUE:
        return static_cast<Number>(number);
    case Integer::MISSING:
        return defaultValue;
    case Integer::NOT_A_NUMBER:
        // What the conversion makes of it, as before: an unreadable text is 0.
        return static_cast<Number>(0);
    case Integer::OUT_OF_RANGE:
        break;
    }
    warnOutOfRange(v);
    return defaultValue;
}

} // namespace

bool isSqlValueValid(const QVariant& v)
{
    if (!v.isValid())
        return false;
    // Only a QString-typed value can be empty in this sense; an empty QByteArray or a zero number
    // counts as present.
    if (v.type() == QVariant::String)
        return !v.toString().isEmpty();
    return true;
}

QVariant readSqlValue(const QVariant& v, const QVariant& defaultValue)
{
    return isSqlValueValid(v) ? v : defaultValue;
}

QString readStringSqlValue(const QVariant& v, const QString& defaultValue)
{
    return readSqlValue(v, defaultValue).toString();
}

int readIntSqlValue(const QVariant& v, int defaultValue)
{
    return readNumber<int>(v, defaultValue);
}

unsigned int readUIntSqlValue(const QVariant& v, unsigned int defaultValue)
{
    return readNumber<unsigned int>(v, defaultValue);
}

std::optional<qint64> readIntegerSqlValue(const QVariant& v, qint64 minimum, qint64 maximum)
{
    qint64 number = 0;
    const Integer read = readInteger(v, minimum, maximum, &number);
    // MISSING and NOT_A_NUMBER both give nothing without a word; only a number out of range is
    // logged.
    if (read == Integer::VALUE)
        return number;
    if (read == Integer::OUT_OF_RANGE)
        warnOutOfRange(v);
    return std::nullopt;
}

float readFloatSqlValue(const QVariant& v, float defaultValue)
{
    return readSqlValue(v, defaultValue).toFloat();
}

bool readBoolSqlValue(const QVariant& v, bool defaultValue)
{
    if (!isSqlValueValid(v))
        return defaultValue;
    // Non-text types keep QVariant's own conversion, so an integer 2 reads as true.
    if (v.userType() != QMetaType::QString && v.userType() != QMetaType::QByteArray)
        return v.toBool();
    // QVariant::toBool() takes every text but "0" and "false" for true.
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // Any whole-number text is a flag: " 2 " is trimmed and gives true, "0" gives false.
    const qlonglong number = text.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    qCWarning(SQLHELPER) << "A stored flag is neither 0, 1, true nor false; the default is used";
    return defaultValue;
}

QDateTime readDateTimeSqlValue(const QVariant& v, const QDateTime& defaultValue)
{
    return readSqlValue(v, defaultValue).toDateTime();
}

QTime readTimeSqlValue(const QVariant& v, const QTime& defaultValue)
{
    return readSqlValue(v, defaultValue).toTime();
}

} // namespace quorin::base::connection::databaseconnection::sqlhelper
