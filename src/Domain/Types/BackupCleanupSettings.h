/*
 * Holds the rule for pruning old backups: keep all of them, keep a number of backups, or keep
 * those from a number of days.
 */
#pragma once

#include <QMetaType>
#include <QObject>

namespace quorin::domain::types {

// Which old backups are kept.
class BackupCleanupSettings
{
    Q_GADGET

public:
    enum KeepStrategy : int {
        // ALL is the default strategy, and numberKept starts at 0.
        ALL = 0,
        KEEP_N_BACKUPS = 1,
        KEEP_N_DAYS = 2,
    };
    Q_ENUM(KeepStrategy)

    BackupCleanupSettings() = default;
    BackupCleanupSettings(KeepStrategy keepStrategy, int numberKept)
        : keepStrategy_(keepStrategy), numberKept_(numberKept) {}

    KeepStrategy getKeepStrategy() const { return keepStrategy_; }
    // Backups or days, depending on the strategy.
    int getNumberKept() const { return numberKept_; }

    // Compares both fields, even when the strategy is ALL. For example, ALL with 5 differs from
    // ALL with 0.
    friend bool operator==(const BackupCleanupSettings& lhs, const BackupCleanupSettings& rhs)
    {
        return lhs.keepStrategy_ == rhs.keepStrategy_ && lhs.numberKept_ == rhs.numberKept_;
    }
    friend bool operator!=(const BackupCleanupSettings& lhs, const BackupCleanupSettings& rhs)
    {
        return !(lhs == rhs);
    }

private:
    KeepStrategy keepStrategy_ = ALL;
    int numberKept_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::BackupCleanupSettings)
