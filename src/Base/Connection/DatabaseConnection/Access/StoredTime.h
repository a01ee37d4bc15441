#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

// The one stored form of a point in time: UTC as ISO 8601 text with milliseconds, the same width
// for every value, so that comparing stored times as text orders them. Read back in local time.
class StoredTime
{
public:
    // A null value for an invalid time.
    static QVariant toStored(const QDateTime& time);
    // What QVariant::toDateTime() makes of a stored value, NULL as an invalid time, with the
    // driver's own forms read by position, which is many times faster.
    static QDateTime parse(const QVariant& value);
    // Text without a zone (older files) is taken as UTC, as all stored times are; an invalid time
    // for NULL.
    static QDateTime fromStored(const QVariant& value);

    // Stored times compared as times, not as texts: older files hold UTC text without "Z", which
    // sorts before the same time with "Z". `comparable(column)` is the column's time in one form,
    // UTC without a zone, to be compared with `toComparable(time)`; the column compared as text
    // with `toWidenedStored()`, a day wider on the given side, keeps its index in use.
    static QString comparable(const QString& column);
    static QVariant toComparable(const QDateTime& time);
    enum class Side { START, END };
    static QVariant toWidenedStored(const QDateTime& time, Side side);
};

// Reads many stored times at the cost of a few hundred nanoseconds each: the stored form is parsed
// by position, and the local time carries the system zone's offset at that moment (a time with an
// offset from UTC) instead of asking the C library for each value, which costs microseconds.
class StoredTimeReader
{
public:
    // How text without a zone is read: as UTC like every stored time (the log's older rows), or as
    // the local time it was written in (older alarm rows), which asks the C library as before.
    enum class ZoneLess { UTC, LOCAL_TIME };

    explicit StoredTimeReader(ZoneLess zoneLess = ZoneLess::UTC);
    QDateTime read(const QVariant& value) const;
    // The local time of a UTC instant in milliseconds since the epoch.
    QDateTime fromUtcMSecs(qint64 msecs) const;

private:
    static const QTimeZone& systemZone();
    int offsetFromUtc(const QDateTime& utc) const;

    const QTimeZone& zone_;
    const ZoneLess zoneLess_;
};

} // namespace quorin::base::connection::databaseconnection
