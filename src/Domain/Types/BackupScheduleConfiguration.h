#pragma once

#include "Domain/Types/RecordEnumerations.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>

namespace quorin::domain::types {

// When and where the database is backed up.
class BackupScheduleConfiguration
{
public:
    BackupScheduleConfiguration() = default;
    BackupScheduleConfiguration(const QTime& backupTime, BackupInterval::Interval backupInterval, int dayOfX,
                                const QString& backupPath, const QString& backupPassword);

    QTime getBackupTime() const { return backupTime_; }
    BackupInterval::Interval getBackupInterval() const { return backupInterval_; }
    // Day of the week (1 Monday .. 7 Sunday) or of the month, depending on the interval.
    int getDayOfX() const { return dayOfX_; }
    QString getBackupPath() const { return backupPath_; }
    QString getBackupPassword() const { return backupPassword_; }

    void setBackupTime(const QTime& backupTime) { backupTime_ = backupTime; }
    void setBackupInterval(BackupInterval::Interval interval) { backupInterval_ = interval; }
    void setDayOfX(int dayOfX) { dayOfX_ = dayOfX; }
    void setBackupPath(const QString& backupPath) { backupPath_ = backupPath; }
    void setBackupPassword(const QString& backupPassword) { backupPassword_ = backupPassword; }

    // Keeps the schedule as it was before a change.
    void setOldConfiguration(const BackupScheduleConfiguration& oldConfiguration);
    BackupInterval::Interval getOldBackupInterval() const { return oldBackupInterval_; }
    int getOldDayOfX() const { return oldDayOfX_; }
    QTime getOldBackupTime() const { return oldBackupTime_; }
    QString getOldBackupPath() const { return oldBackupPath_; }

    // The next moment a backup is due after now; invalid when no interval is set.
    QDateTime getNextBackupDate(const QDateTime& now = QDateTime::currentDateTime()) const;

    // Compares the current schedule; the kept old one is history, not state.
    friend bool operator==(const BackupScheduleConfiguration& lhs, const BackupScheduleConfiguration& rhs);
    friend bool operator!=(const BackupScheduleConfiguration& lhs, const BackupScheduleConfiguration& rhs)
    {
        return !(lhs == rhs);
    }

private:
    bool isStillAhead(const QDate& date, const QDateTime& now) const;
    QDateTime firstStillAhead(const QList<QDate>& candidates, const QDateTime& now) const;
    QDate dayOfMonth(const QDate& anyDayOfMonth) const;

    QTime backupTime_;
    BackupInterval::Interval backupInterval_ = BackupInterval::NO_BACKUP;
    int dayOfX_ = 0;
    QString backupPath_;
    QString backupPassword_;
    QTime oldBackupTime_;
    BackupInterval::Interval oldBackupInterval_ = BackupInterval::NO_BACKUP;
    int oldDayOfX_ = 0;
    QString oldBackupPath_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::BackupScheduleConfiguration)
