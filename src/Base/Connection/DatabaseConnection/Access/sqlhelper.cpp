#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

namespace quorin::base::connection::databaseconnection::sqlhelper {

bool isSqlValueValid(const QVariant& v)
{
    if (!v.isValid())
        return false;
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
    return readSqlValue(v, defaultValue).toInt();
}

unsigned int readUIntSqlValue(const QVariant& v, unsigned int defaultValue)
{
    return readSqlValue(v, defaultValue).toUInt();
}

float readFloatSqlValue(const QVariant& v, float defaultValue)
{
    return readSqlValue(v, defaultValue).toFloat();
}

bool readBoolSqlValue(const QVariant& v, bool defaultValue)
{
    return readSqlValue(v, defaultValue).toBool();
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
