#pragma once

#include "InsertDefaultData.h"

#include <QVector>

#include <optional>

// The rule every per-version row converter shares: each current column gets the value the
// converter fixes for it, else the value of the same-named old column, else NULL. Which source
// position feeds which column is worked out once per table; rows are then filled by index.
class CarryOverConverter : public InsertDefaultData
{
public:
    CarryOverConverter(const QString& table, const QStringList& sourceColumns, const QStringList& targetColumns);

    void setColumnNames(const QStringList& names) override;
    void setValues(const QList<QVariant>& row) override;
    // The rule above: old columns by position, fixed values and NULLs as bind values. A converter
    // that works out a value per row marks its column here and fills it in setOwnValues().
    const QVector<int>& storedValueColumns() override;
    // None: a converter whose values SQL can carry opts in with selectPlan().
    QStringList selectExpressions() override;

protected:
    // Called from constructors: the column gets this value whatever the old row holds.
    void fixValue(const QString& column, const QVariant& value);
    void fixValuesWithPrefix(const QString& prefix, const QVariant& value);

    // Fills the bind values of one row by the rule above and makes sure the statement is built.
    void carryOver(const QList<QVariant>& row);

    // Old columns a converter reads itself. The handle stays valid when the column names change;
    // the position behind it is looked up once per table, not per row.
    int watchSourceColumn(const QString& column);
    bool hasSourceColumn(int handle) const;
    // The row's value of a watched column, or an invalid variant when the old table lacks it.
    QVariant sourceValue(int handle, const QList<QVariant>& row) const;
    QVariant sourceValue(int handle, const quorin::base::connection::databaseconnection::ResultRow& row) const;
    // The rule above as SQL expressions: old columns by name, fixed integers and NULLs as
    // literals; empty when a fixed value has no literal that stores it alike.
    QStringList selectPlan();
    // For the row setOwnValues() is given: `value` in the column in place of what the rule puts
    // there, or, when empty, what the rule puts there.
    void overrideStoredValue(int targetPosition, const std::optional<QVariant>& value);

    // Position of a current column in the bind values; the caller names a column of its own list.
    int targetPosition(const QString& column) const;

    QStringList newColumnNames_;

private:
    void resolveSourcePositions();
    int sourcePosition(const QString& column) const;

    QVector<std::optional<QVariant>> fixedValues_;
    QVector<int> sourcePositions_;
    QStringList watchedColumns_;
    QVector<int> watchedPositions_;
    // What storedValueColumns() answered, before any row overrode a column.
    QVector<int> plannedColumns_;
};
