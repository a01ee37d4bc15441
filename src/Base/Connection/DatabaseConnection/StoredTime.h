#pragma once

#include <QDateTime>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

// The one stored form of a point in time: UTC as ISO 8601 text with milliseconds, the same width
// for every value, so that comparing stored times as text orders them. Read back in local time.
class StoredTime
{
public:
    // A null value for an invalid time.
    static QVariant toStored(const QDateTime& time);
    // Text without a zone (older files) is taken as UTC, as all stored times are; an invalid time
    // for NULL.
    static QDateTime fromStored(const QVariant& value);
};

} // namespace quorin::base::connection::databaseconnection
