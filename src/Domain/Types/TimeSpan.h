#pragma once

#include <QDateTime>
#include <QMetaType>

namespace quorin::domain::types {

// A span of time; an invalid start or end leaves that side open.
class TimeSpan
{
public:
    TimeSpan() = default;
    TimeSpan(const QDateTime& start, const QDateTime& end) : start_(start), end_(end) {}

    QDateTime getStart() const { return start_; }
    QDateTime getEnd() const { return end_; }

    friend bool operator==(const TimeSpan& lhs, const TimeSpan& rhs)
    {
        return lhs.start_ == rhs.start_ && lhs.end_ == rhs.end_;
    }
    friend bool operator!=(const TimeSpan& lhs, const TimeSpan& rhs) { return !(lhs == rhs); }

private:
    QDateTime start_;
    QDateTime end_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::TimeSpan)
