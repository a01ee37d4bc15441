#include "Domain/Types/BackupScheduleConfiguration.h"

#include <QList>
#include <QTimeZone>

#include <algorithm>
#include <tuple>

namespace quorin::domain::types {

namespace {

// A backup started by a timer fires a little late; it still counts as the one due now.
constexpr int backupTimeToleranceInMsecs = 500;
constexpr int daysBetweenTwiceMonthlyBackups = 14;
constexpr int daysPerWeek = 7;

QDateTime inZoneOf(const QDateTime& moment, const QDateTime& now)
{
    switch (now.timeSpec()) {
    case Qt::TimeZone:
        return moment.toTimeZone(now.timeZone());
    case Qt::OffsetFromUTC:
        return moment.toOffsetFromUtc(now.offsetFromUtc());
    case Qt::LocalTime:
    case Qt::UTC:
        break;
    }
    return moment.toTimeSpec(now.timeSpec());
}

// The moment a wall-clock time of `date` happens in the zone of `now`. The wall-clock time is read
// with the offsets in force a day before and a day after; where both give it (the hour repeated in
// autumn) the earlier moment is the one; where neither does (the hour skipped in spring) it happens
// as late as the switch moved it, 02:30 becoming 03:30.
QDateTime wallClockMoment(const QDate& date, const QTime& backupTime, const QDateTime& now)
{
    // A schedule without a time runs at midnight.
    const QTime time = backupTime.isValid() ? backupTime : QTime(0, 0);
    const QDateTime asUtc(date, time, Qt::UTC);
    QDateTime earliest;
    QDateTime latest;
    for (const QDateTime& probe : {asUtc.addDays(-1), asUtc.addDays(1)}) {
        const QDateTime moment = inZoneOf(asUtc.addSecs(-inZoneOf(probe, now).offsetFromUtc()), now);
        if (!latest.isValid() || moment > latest)
            latest = moment;
        if (moment.date() == date && moment.time() == time && (!earliest.isValid() || moment < earliest))
            earliest = moment;
    }
    return earliest.isValid() ? earliest : latest;
}

} // namespace

BackupScheduleConfiguration::BackupScheduleConfiguration(const QTime& backupTime,
                                                         BackupInterval::Interval backupInterval, int dayOfX,
                                                         const QString& backupPath, const QString& backupPassword)
    : backupTime_(backupTime), backupInterval_(backupInterval), dayOfX_(dayOfX), backupPath_(backupPath),
      backupPassword_(backupPassword)
{
}

void BackupScheduleConfiguration::setOldConfiguration(const BackupScheduleConfiguration& oldConfiguration)
{
    oldBackupInterval_ = oldConfiguration.backupInterval_;
    oldDayOfX_ = oldConfiguration.dayOfX_;
    oldBackupTime_ = oldConfiguration.backupTime_;
    oldBackupPath_ = oldConfiguration.backupPath_;
}

QDateTime BackupScheduleConfiguration::getNextBackupDate(const QDateTime& now) const
{
    const QDate today = now.date();
    switch (backupInterval_) {
    case BackupInterval::DAILY:
        return firstStillAhead({today, today.addDays(1)}, now);
    case BackupInterval::WEEKLY: {
        const QDate thisWeek = today.addDays(dayOfX_ - today.dayOfWeek());
        return firstStillAhead({thisWeek, thisWeek.addDays(daysPerWeek)}, now);
    }
    case BackupInterval::TWICE_MONTHLY: {
        // Late in the month the second date may have passed too; then the next month's first one follows.
        const QDate thisMonth = dayOfMonth(today);
        return firstStillAhead(
            {thisMonth, thisMonth.addDays(daysBetweenTwiceMonthlyBackups), dayOfMonth(today.addMonths(1))}, now);
    }
    case BackupInterval::MONTHLY: {
        // Next month is clamped from the configured day again, never from this month's clamped one.
        return firstStillAhead({dayOfMonth(today), dayOfMonth(today.addMonths(1))}, now);
    }
    case BackupInterval::NO_BACKUP:
        break;
    }
    return QDateTime();
}

bool BackupScheduleConfiguration::isStillAhead(const QDate& date, const QDateTime& now) const
{
    // Compared as moments: around a switch of daylight saving time the clock reads the same twice.
    return date.isValid() && wallClockMoment(date, backupTime_, now).msecsTo(now) <= backupTimeToleranceInMsecs;
}

QDateTime BackupScheduleConfiguration::firstStillAhead(const QList<QDate>& candidates, const QDateTime& now) const
{
    const auto next = std::find_if(candidates.cbegin(), candidates.cend(),
                                   [this, &now](const QDate& date) { return isStillAhead(date, now); });
    if (next == candidates.cend())
        return QDateTime();
    return wallClockMoment(*next, backupTime_, now);
}

QDate BackupScheduleConfiguration::dayOfMonth(const QDate& anyDayOfMonth) const
{
    // Day 31 in a shorter month means its last day.
    return QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), std::min(dayOfX_, anyDayOfMonth.daysInMonth()));
}

bool operator==(const BackupScheduleConfiguration& lhs, const BackupScheduleConfiguration& rhs)
{
    return std::tie(lhs.backupTime_, lhs.backupInterval_, lhs.dayOfX_, lhs.backupPath_, lhs.backupPassword_)
        == std::tie(rhs.backupTime_, rhs.backupInterval_, rhs.dayOfX_, rhs.backupPath_, rhs.backupPassword_);
}

} // namespace quorin::domain::types
