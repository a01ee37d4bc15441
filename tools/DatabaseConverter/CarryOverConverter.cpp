/*
 * Turns old rows into rows of the current column list, matching columns by position.
 * resolveSourcePositions() maps each target and watched column to its index among the old columns,
 * or -1 when absent, at construction and again on every setColumnNames(). carryOver() then fills
 * bindValues_ for each row. For copying in SQL, storedValueColumns() records an old position, or
 * -1 for a bind value, per target column; plannedColumns_ keeps that answer so
 * overrideStoredValue() can restore it row by row, and selectPlan() spells the same plan as SQL.
 */
#include "CarryOverConverter.h"

#include "SqlIdentifier.h"

#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"

using quorin::base::connection::databaseconnection::ResultRow;

// fixedValues_ starts with one empty optional per target column, so nothing is fixed until a
// subclass constructor calls fixValue().
CarryOverConverter::CarryOverConverter(const QString& table, const QStringList& sourceColumns,
                                       const QStringList& targetColumns)
    : InsertDefaultData(table, sourceColumns), newColumnNames_(targetColumns), fixedValues_(targetColumns.size())
{
    resolveSourcePositions();
}

// Both tables are rebuilt from names, so a watch handle, which is an index into watchedColumns_,
// still means the same column after the old column list changes.
void CarryOverConverter::resolveSourcePositions()
{
    sourcePositions_.resize(newColumnNames_.size());
    watchedPositions_.resize(watchedColumns_.size());
    for (int i = 0; i < newColumnNames_.size(); ++i)
        sourcePositions_[i] = sourcePosition(newColumnNames_.at(i));
    for (int i = 0; i < watchedColumns_.size(); ++i)
        watchedPositions_[i] = sourcePosition(watchedColumns_.at(i));
}

int CarryOverConverter::watchSourceColumn(const QString& column)
{
    watchedColumns_.append(column);
    watchedPositions_.append(sourcePosition(column));
    return watchedColumns_.size() - 1;
}

bool CarryOverConverter::hasSourceColumn(int handle) const
{
    return watchedPositions_.at(handle) >= 0;
}

QVariant CarryOverConverter::sourceValue(int handle, const QList<QVariant>& row) const
{
    const int position = watchedPositions_.at(handle);
    // A row shorter than the old column list also yields an invalid variant rather than reading
    // past its end.
    return position >= 0 && position < row.size() ? row.at(position) : QVariant();
}

QVariant CarryOverConverter::sourceValue(int handle, const ResultRow& row) const
{
    const int position = watchedPositions_.at(handle);
    return position >= 0 ? row.value(position) : QVariant();
}

const QVector<int>& CarryOverConverter::storedValueColumns()
{
    // An empty row leaves the fixed values in place and NULL everywhere else.
    carryOver({});
    // Example: targets id, is_subscribed, x over old columns id, x, with is_subscribed fixed to
    // false, give 0, -1, 1. A target the old table lacks also gets -1 and so its NULL bind value.
    storedColumns_.resize(newColumnNames_.size());
    for (int i = 0; i < storedColumns_.size(); ++i)
        storedColumns_[i] = fixedValues_.at(i).has_value() ? -1 : sourcePositions_.at(i);
    // Kept so that overrideStoredValue() can undo a per-row override; this method must therefore
    // run before any override.
    plannedColumns_ = storedColumns_;
    return storedColumns_;
}

void CarryOverConverter::overrideStoredValue(int targetPosition, const std::optional<QVariant>& value)
{
    if (value.has_value()) {
        storedColumns_[targetPosition] = -1;
        bindValues_[targetPosition] = *value;
        return;
    }
    // Restores both halves of the rule, so a value overridden for one row does not linger into the
    // next.
    storedColumns_[targetPosition] = plannedColumns_.at(targetPosition);
    bindValues_[targetPosition] = fixedValues_.at(targetPosition).value_or(QVariant());
}

QStringList CarryOverConverter::selectExpressions()
{
    return {};
}

QStringList CarryOverConverter::selectPlan()
{
    // The qualified call takes this class's rule even when a subclass overrides
    // storedValueColumns().
    const QVector<int> plan = CarryOverConverter::storedValueColumns();
    QStringList expressions;
    expressions.reserve(plan.size());
    for (int i = 0; i < plan.size(); ++i) {
        const QVariant& value = bindValues_.at(i);
        // A fixed value that is neither NULL nor an integer, such as a boolean false, makes the
        // whole plan empty rather than partly SQL.
        if (plan.at(i) >= 0)
            expressions.append(sqlIdentifier(columnNames_.at(plan.at(i))));
        else if (value.isNull())
            expressions.append(QStringLiteral("NULL"));
        else if (value.type() == QVariant::Int || value.type() == QVariant::LongLong)
            expressions.append(QString::number(value.toLongLong()));
        else
            return {};
    }
    return expressions;
}

void CarryOverConverter::setColumnNames(const QStringList& names)
{
    InsertDefaultData::setColumnNames(names);
    resolveSourcePositions();
}

void CarryOverConverter::fixValue(const QString& column, const QVariant& value)
{
    // The column must be in the target list; targetPosition() asserts that.
    fixedValues_[targetPosition(column)] = value;
}

void CarryOverConverter::fixValuesWithPrefix(const QString& prefix, const QVariant& value)
{
    for (int i = 0; i < newColumnNames_.size(); ++i) {
        // An empty prefix matches every target column.
        if (newColumnNames_.at(i).startsWith(prefix, Qt::CaseSensitive))
            fixedValues_[i] = value;
    }
}

int CarryOverConverter::sourcePosition(const QString& column) const
{
    return columnNames_.indexOf(column);
}

int CarryOverConverter::targetPosition(const QString& column) const
{
    const int position = newColumnNames_.indexOf(column);
    Q_ASSERT_X(position >= 0, "CarryOverConverter::targetPosition", "not a current column");
    return position;
}

void CarryOverConverter::carryOver(const QList<QVariant>& row)
{
    // Filled in place: the list keeps its entries from row to row instead of allocating them anew.
    const int columnCount = newColumnNames_.size();
    // The list is rebuilt only when the target column count differs.
    if (bindValues_.size() != columnCount) {
        bindValues_.clear();
        bindValues_.reserve(columnCount);
        for (int i = 0; i < columnCount; ++i)
            bindValues_.append(QVariant());
    }
    for (int i = 0; i < columnCount; ++i) {
        const std::optional<QVariant>& fixed = fixedValues_.at(i);
        const int position = sourcePositions_.at(i);
        // A fixed value wins even when the old table has the column; an old position past the
        // row's end gives NULL.
        if (fixed.has_value())
            bindValues_[i] = *fixed;
        else
            bindValues_[i] = position >= 0 && position < row.size() ? row.at(position) : QVariant();
    }
    ensureSqlStatement_(newColumnNames_);
}

void CarryOverConverter::setValues(const QList<QVariant>& row)
{
    carryOver(row);
}
