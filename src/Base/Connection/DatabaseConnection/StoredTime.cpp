/*
 * Converts times to and from the single stored text form, writing UTC and reading back as local
 * time.
 */
#include "Base/Connection/DatabaseConnection/StoredTime.h"

#include "Base/Connection/DatabaseConnection/sqlhelper.h"

namespace quorin::base::connection::databaseconnection {

QVariant StoredTime::toStored(const QDateTime& time)
{
    if (!time.isValid())
        return QVariant(QVariant::DateTime);
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime StoredTime::fromStored(const QVariant& value)
{
    QDateTime time = sqlhelper::readDateTimeSqlValue(value, QDateTime());
    if (!time.isValid())
        return time;
    // setTimeSpec keeps the clock fields and only relabels them, so a zoneless value is read as
    // UTC rather than shifted.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time.toLocalTime();
}

} // namespace quorin::base::connection::databaseconnection
