/*
 * Builds SQL text and its ordered bind list by appending fragments to one string; the builder
 * methods return the query itself so calls chain. Every `?` written into the text is matched, in
 * the same order, by a value appended to bindValues_, so the order of calls fixes both the text
 * and the binding order. Sub-queries are spliced in with their bind values appended after those of
 * the outer text written so far. Static helpers turn the enums and the column and foreign key
 * configurations into the text createTable() joins together.
 */
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLQUERY, "quorin.SqlQuery")

SqlQuery::ColumnConfiguration::ColumnConfiguration(const QString& name, DataType type, ColumnFlag flags)
    : name(name), type(type), flags(flags)
{
}

// Takes an int because combining unscoped enum values with | yields int. For example, NOT_NULL |
// UNIQUE is 12, stored back as a ColumnFlag.
SqlQuery::ColumnConfiguration::ColumnConfiguration(const QString& name, DataType type, int flags)
    : name(name), type(type), flags(static_cast<ColumnFlag>(flags))
{
}

SqlQuery::ForeignKeyConfiguration::ForeignKeyConfiguration(const QString& column, const QString& referencedTable,
                                                           const QString& referencedColumn, Action onUpdate,
                                                           Action onDelete)
    : column(column),
      referencedTable(referencedTable),
      referencedColumn(referencedColumn),
      onUpdate(onUpdate),
      onDelete(onDelete)
{
}

const QString& SqlQuery::getPreparedQueryString() const
{
    return statement_;
}

const QList<QVariant>& SqlQuery::getBindValues() const
{
    return bindValues_;
}

// Two queries built by the same calls with equal values compare equal; the text alone is not
// enough when the bound values differ.
bool SqlQuery::operator==(const SqlQuery& other) const
{
    return statement_ == other.statement_ && bindValues_ == other.bindValues_;
}

// ENUMERATION columns are stored as INTEGER. Q_ASSERT_X fires only in debug builds; release builds
// return an empty string for a value outside the enum.
QString SqlQuery::lookupDataTypeName(DataType type)
{
    switch (type) {
    case BOOLEAN: return QStringLiteral("BOOLEAN");
    case INTEGER: return QStringLiteral("INTEGER");
    case REAL: return QStringLiteral("REAL");
    case DATETIME: return QStringLiteral("DATETIME");
    case TEXT: return QStringLiteral("TEXT");
    case ENUMERATION: return QStringLiteral("INTEGER");
    case BLOB: return QStringLiteral("BLOB");
    }
    Q_ASSERT_X(false, "SqlQuery::lookupDataTypeName", "unknown data type");
    return QString();
}

QString SqlQuery::lookupOrderName(Order order)
{
    switch (order) {
    case ASC: return QStringLiteral("ASC");
    case DESC: return QStringLiteral("DESC");
    }
    Q_ASSERT_X(false, "SqlQuery::lookupOrderName", "unknown order");
    return QString();
}

QString SqlQuery::lookupActionName(Action action)
{
    switch (action) {
    case NO_ACTION: return QStringLiteral("NO ACTION");
    case RESTRICT: return QStringLiteral("RESTRICT");
    case SET_NULL: return QStringLiteral("SET NULL");
    case SET_DEFAULT: return QStringLiteral("SET DEFAULT");
    case CASCADE: return QStringLiteral("CASCADE");
    }
    Q_ASSERT_X(false, "SqlQuery::lookupActionName", "unknown action");
    return QString();
}

// Expects exactly one flag. A combined value such as 12 hits the assert, and flags with no keyword
// of their own yield an empty string.
QString SqlQuery::lookupColumnFlagName(ColumnFlag flag)
{
    switch (flag) {
    case NONE: return QString();
    case PRIMARY_KEY: return QStringLiteral("PRIMARY KEY");
    case NOT_NULL: return QStringLiteral("NOT NULL");
    case UNIQUE: return QStringLiteral("UNIQUE");
    case BINARY: return QStringLiteral("BINARY");
    case UNSIGNED: return QStringLiteral("UNSIGNED");
    case ZERO_FILL: return QStringLiteral("ZERO FILL");
    case AUTO_INCREMENT: return QString();
    }
    Q_ASSERT_X(false, "SqlQuery::lookupColumnFlagName", "not a single column flag");
    return QString();
}

QString SqlQuery::lookupCountTypeName(CountType type)
{
    switch (type) {
    case ALL: return QStringLiteral("ALL");
    case DISTINCT: return QStringLiteral("DISTINCT");
    }
    Q_ASSERT_X(false, "SqlQuery::lookupCountTypeName", "unknown count type");
    return QString();
}

QStringList SqlQuery::convertColumnConfigurationsToStrings(const QList<ColumnConfiguration>& columns,
                                                           bool compositeKey)
{
    // Flags are written in a fixed order whatever order they were combined in.
    static const ColumnFlag attributeOrder[] = {NOT_NULL, UNIQUE, BINARY, UNSIGNED, ZERO_FILL};
    // Example: column id, INTEGER, PRIMARY_KEY | NOT_NULL, with compositeKey false, gives "id
    // INTEGER PRIMARY KEY NOT NULL". With compositeKey true it gives "id INTEGER NOT NULL", and
    // createTable() adds the key as a table clause.
    QStringList texts;
    texts.reserve(columns.size());
    for (const ColumnConfiguration& column : columns) {
        QString text = column.name + QLatin1Char(' ') + lookupDataTypeName(column.type);
        if ((column.flags & PRIMARY_KEY) && !compositeKey)
            text += QLatin1Char(' ') + lookupColumnFlagName(PRIMARY_KEY);
        for (const ColumnFlag flag : attributeOrder) {
            if (column.flags & flag)
                text += QLatin1Char(' ') + lookupColumnFlagName(flag);
        }
        if (column.flags & AUTO_INCREMENT)
            text += QLatin1Char(' ') + lookupColumnFlagName(AUTO_INCREMENT);
        texts.append(text);
    }
    return texts;
}

// Keeps the columns' order, which becomes the order inside a composite PRIMARY KEY (...) clause.
QStringList SqlQuery::getPrimaryKeys(const QList<ColumnConfiguration>& columns)
{
    QStringList keys;
    for (const ColumnConfiguration& column : columns) {
        if (column.flags & PRIMARY_KEY)
            keys.append(column.name);
    }
    return keys;
}

// NO_ACTION is SQLite's default, so it is left out. Example: column owner, table users, column id,
// NO_ACTION, CASCADE gives "FOREIGN KEY (owner) REFERENCES users (id) ON DELETE CASCADE".
QStringList SqlQuery::convertForeignKeyConfigurationsToStrings(const QList<ForeignKeyConfiguration>& foreignKeys)
{
    QStringList texts;
    texts.reserve(foreignKeys.size());
    for (const ForeignKeyConfiguration& key : foreignKeys) {
        QString text = QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                           .arg(key.column, key.referencedTable, key.referencedColumn);
        if (key.onUpdate != NO_ACTION)
            text += QStringLiteral(" ON UPDATE ") + lookupActionName(key.onUpdate);
        if (key.onDelete != NO_ACTION)
            text += QStringLiteral(" ON DELETE ") + lookupActionName(key.onDelete);
        texts.append(text);
    }
    return texts;
}

// Example: {a, b} gives "PRIMARY KEY (a, b)".
QString SqlQuery::formPrimaryKeyAttribute(const QStringList& names)
{
    return QStringLiteral("PRIMARY KEY (%1)").arg(names.join(QStringLiteral(", ")));
}

// Doubles each single quote, then wraps the text in quotes. For example, O'Brien becomes
// 'O''Brien'.
QString SqlQuery::quoteStringLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Example: count 3 with ", " gives "?, ?, ?"; count 0 gives an empty string. The reserve is one
// character per mark plus one separator each, slightly over.
QString SqlQuery::placeholders(int count, const QString& separator)
{
    QString text;
    text.reserve(count * (1 + separator.size()));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += QLatin1Char('?');
    }
    return text;
}

QString SqlQuery::qualified(const TableColumnPair& pair)
{
    return pair.table + QLatin1Char('.') + pair.column;
}

SqlQuery& SqlQuery::insertTable(const QString& table)
{
    statement_ += QStringLiteral(" INSERT INTO ") + table;
    return *this;
}

SqlQuery& SqlQuery::insertOrReplaceTable(const QString& table)
{
    statement_ += QStringLiteral(" INSERT OR REPLACE INTO ") + table;
    return *this;
}

SqlQuery& SqlQuery::columns(const QStringList& names)
{
    statement_ += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    return *this;
}

SqlQuery& SqlQuery::column(const QString& name)
{
    return columns(QStringList{name});
}

// With `first` true this opens " VALUES(...)"; with false it adds another row for a multi-row
// insert. Example: values({1,2}, true).values({3,4}, false) writes " VALUES(?,?),(?,?)" and binds
// 1, 2, 3, 4.
SqlQuery& SqlQuery::values(const QList<QVariant>& list, bool first)
{
    // Two characters per value (mark and comma) plus room for the keyword and parentheses.
    statement_.reserve(statement_.size() + 2 * list.size() + 10);
    statement_ += first ? QStringLiteral(" VALUES") : QStringLiteral(",");
    statement_ += QLatin1Char('(');
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            statement_ += QLatin1Char(',');
        statement_ += QLatin1Char('?');
    }
    statement_ += QLatin1Char(')');
    bindValues_.append(list);
    return *this;
}

SqlQuery& SqlQuery::value(const QVariant& v)
{
    return values(QList<QVariant>{v}, true);
}

// Names and values are collected in the same loop, so the i-th column lines up with the i-th bound
// value.
SqlQuery& SqlQuery::insertTableColumnValuePairs(const QString& table, const QList<ColumnValuePair>& pairs)
{
    QStringList names;
    QList<QVariant> pairValues;
    names.reserve(pairs.size());
    pairValues.reserve(pairs.size());
    for (const ColumnValuePair& pair : pairs) {
        names.append(pair.column);
        pairValues.append(pair.value);
    }
    return insertTable(table).columns(names).values(pairValues, true);
}

SqlQuery& SqlQuery::updateTable(const QString& table)
{
    statement_ += QStringLiteral(" UPDATE ") + table;
    return *this;
}

// Each pair becomes "column = ?", with its value appended in pair order. For example, {a:1, b:2}
// writes " SET a = ?, b = ?" binding 1, 2.
SqlQuery& SqlQuery::setColumnValuePairs(const QList<ColumnValuePair>& pairs)
{
    QStringList assignments;
    assignments.reserve(pairs.size());
    for (const ColumnValuePair& pair : pairs) {
        assignments.append(pair.column + QStringLiteral(" = ?"));
        bindValues_.append(pair.value);
    }
    statement_ += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    return *this;
}

SqlQuery& SqlQuery::setColumnValuePair(const ColumnValuePair& pair)
{
    return setColumnValuePairs(QList<ColumnValuePair>{pair});
}

SqlQuery& SqlQuery::deleteFromTable(const QString& table)
{
    statement_ += QStringLiteral(" DELETE FROM ") + table;
    return *this;
}

SqlQuery& SqlQuery::selectColumns(const QStringList& names)
{
    statement_ += QStringLiteral(" SELECT ") + names.join(QStringLiteral(", "));
    return *this;
}

SqlQuery& SqlQuery::selectColumn(const QString& name)
{
    return selectColumns(QStringList{name});
}

SqlQuery& SqlQuery::selectTableColumns(const QList<TableColumnPair>& pairs)
{
    QStringList names;
    names.reserve(pairs.size());
    for (const TableColumnPair& pair : pairs)
        names.append(qualified(pair));
    return selectColumns(names);
}

// An empty column gives count(*) and ignores `type`. Otherwise the count type goes in front of the
// column, e.g. DISTINCT with name gives count(DISTINCT name).
SqlQuery& SqlQuery::selectCount(CountType type, const QString& column)
{
    const QString prefix = column.isEmpty() ? QString() : lookupCountTypeName(type) + QLatin1Char(' ');
    const QString target = column.isEmpty() ? QStringLiteral("*") : column;
    statement_ += QStringLiteral("SELECT count(%1%2)").arg(prefix, target);
    return *this;
}

// The 1 is bound rather than written into the text, keeping the rule that values only ever go to
// the bind list.
SqlQuery& SqlQuery::selectOne()
{
    statement_ += QStringLiteral(" SELECT ?");
    bindValues_.append(1);
    return *this;
}

SqlQuery& SqlQuery::selectValues(const QList<QVariant>& list)
{
    statement_ += QStringLiteral(" SELECT ") + placeholders(list.size(), QStringLiteral(","));
    bindValues_.append(list);
    return *this;
}

SqlQuery& SqlQuery::selectValue(const QVariant& v)
{
    return selectValues(QList<QVariant>{v});
}

SqlQuery& SqlQuery::fromTable(const QString& table, const QString& alias)
{
    statement_ += QStringLiteral(" FROM ") + table;
    if (!alias.isEmpty())
        statement_ += QLatin1Char(' ') + alias;
    return *this;
}

// Writes only the column; a comparison such as equals() or isNull() must follow to complete the
// predicate. For example, whereColumn("id").equals(5) gives " WHERE id = ?" binding 5. The and/or
// variants below work the same way.
SqlQuery& SqlQuery::whereColumn(const QString& column)
{
    statement_ += QStringLiteral(" WHERE ") + column;
    return *this;
}

SqlQuery& SqlQuery::andColumn(const QString& column)
{
    statement_ += QStringLiteral(" AND ") + column;
    return *this;
}

SqlQuery& SqlQuery::andNotColumn(const QString& column)
{
    statement_ += QStringLiteral(" AND NOT ") + column;
    return *this;
}

SqlQuery& SqlQuery::orColumn(const QString& column)
{
    statement_ += QStringLiteral(" OR ") + column;
    return *this;
}

SqlQuery& SqlQuery::orNotColumn(const QString& column)
{
    statement_ += QStringLiteral(" OR NOT ") + column;
    return *this;
}

SqlQuery& SqlQuery::whereTableColumn(const TableColumnPair& pair)
{
    return whereColumn(qualified(pair));
}

SqlQuery& SqlQuery::andTableColumn(const TableColumnPair& pair)
{
    return andColumn(qualified(pair));
}

SqlQuery& SqlQuery::andNotTableColumn(const TableColumnPair& pair)
{
    return andNotColumn(qualified(pair));
}

SqlQuery& SqlQuery::orTableColumn(const TableColumnPair& pair)
{
    return orColumn(qualified(pair));
}

SqlQuery& SqlQuery::orNotTableColumn(const TableColumnPair& pair)
{
    return orNotColumn(qualified(pair));
}

// `op` goes into the text verbatim, so it must be a fixed operator; only `v` is bound.
SqlQuery& SqlQuery::compare(const QString& op, const QVariant& v)
{
    statement_ += QStringLiteral(" %1 ?").arg(op);
    bindValues_.append(v);
    return *this;
}

SqlQuery& SqlQuery::equals(const QVariant& v)
{
    return compare(QStringLiteral("="), v);
}

SqlQuery& SqlQuery::isNotEqual(const QVariant& v)
{
    return compare(QStringLiteral("<>"), v);
}

SqlQuery& SqlQuery::isLess(const QVariant& v)
{
    return compare(QStringLiteral("<"), v);
}

SqlQuery& SqlQuery::isLessEqual(const QVariant& v)
{
    return compare(QStringLiteral("<="), v);
}

SqlQuery& SqlQuery::isGreater(const QVariant& v)
{
    return compare(QStringLiteral(">"), v);
}

SqlQuery& SqlQuery::isGreaterEqual(const QVariant& v)
{
    return compare(QStringLiteral(">="), v);
}

SqlQuery& SqlQuery::isNull()
{
    statement_ += QStringLiteral(" IS NULL");
    return *this;
}

SqlQuery& SqlQuery::isNotNull()
{
    statement_ += QStringLiteral(" IS NOT NULL");
    return *this;
}

// Binds low before high, matching the two marks in order.
SqlQuery& SqlQuery::between(const QVariant& low, const QVariant& high)
{
    statement_ += QStringLiteral(" BETWEEN ? AND ?");
    bindValues_.append(low);
    bindValues_.append(high);
    return *this;
}

// " NOT" goes before the BETWEEN fragment, giving "column NOT BETWEEN ? AND ?". notLike and
// notInList use the same prefixing.
SqlQuery& SqlQuery::notBetween(const QVariant& low, const QVariant& high)
{
    statement_ += QStringLiteral(" NOT");
    return between(low, high);
}

SqlQuery& SqlQuery::like(const QString& pattern)
{
    statement_ += QStringLiteral(" LIKE ?");
    bindValues_.append(pattern);
    return *this;
}

SqlQuery& SqlQuery::notLike(const QString& pattern)
{
    statement_ += QStringLiteral(" NOT");
    return like(pattern);
}

// Example: three values give " IN (?, ?, ?)" and bind them in list order.
SqlQuery& SqlQuery::inList(const QList<QVariant>& values)
{
    statement_ += QStringLiteral(" IN (") + placeholders(values.size(), QStringLiteral(", ")) + QLatin1Char(')');
    bindValues_.append(values);
    return *this;
}

SqlQuery& SqlQuery::inList(const QList<int>& ints)
{
    QList<QVariant> values;
    values.reserve(ints.size());
    for (const int i : ints)
        values.append(i);
    return inList(values);
}

SqlQuery& SqlQuery::notInList(const QList<QVariant>& values)
{
    statement_ += QStringLiteral(" NOT");
    return inList(values);
}

// `prefix` supplies the opening parenthesis and this call closes it. The sub-query's values follow
// the outer ones because its text follows the outer text written so far. The sub-query is read at
// call time; changes made to it afterwards are not seen here.
SqlQuery& SqlQuery::appendSubQuery(const QString& prefix, const SqlQuery& sub)
{
    statement_ += prefix + sub.statement_ + QLatin1Char(')');
    bindValues_.append(sub.bindValues_);
    return *this;
}

SqlQuery& SqlQuery::inSelectQuery(const SqlQuery& sub)
{
    return appendSubQuery(QStringLiteral(" IN ("), sub);
}

SqlQuery& SqlQuery::notInSelectQuery(const SqlQuery& sub)
{
    statement_ += QStringLiteral(" NOT");
    return inSelectQuery(sub);
}

SqlQuery& SqlQuery::equals(const SqlQuery& sub)
{
    return appendSubQuery(QStringLiteral(" = ("), sub);
}

SqlQuery& SqlQuery::whereExists(const SqlQuery& sub)
{
    return appendSubQuery(QStringLiteral(" WHERE EXISTS ("), sub);
}

SqlQuery& SqlQuery::whereNotExists(const SqlQuery& sub)
{
    return appendSubQuery(QStringLiteral(" WHERE NOT EXISTS ("), sub);
}

// Only one ORDER BY is written per call; further sort keys go through thenOrderBy().
SqlQuery& SqlQuery::orderBy(const QString& column, Order order)
{
    statement_ += QStringLiteral(" ORDER BY ") + column + QLatin1Char(' ') + lookupOrderName(order);
    return *this;
}

SqlQuery& SqlQuery::orderByTableColumn(const TableColumnPair& pair, Order order)
{
    return orderBy(qualified(pair), order);
}

SqlQuery& SqlQuery::groupByColumns(const QStringList& names)
{
    statement_ += QStringLiteral(" GROUP BY ") + names.join(QStringLiteral(", "));
    return *this;
}

SqlQuery& SqlQuery::groupByColumn(const QString& name)
{
    return groupByColumns(QStringList{name});
}

SqlQuery& SqlQuery::thenOrderBy(const QString& column, Order order)
{
    statement_ += QStringLiteral(", ") + column + QLatin1Char(' ') + lookupOrderName(order);
    return *this;
}

// The text follows call order, so limitTo() must come before offsetBy() to match SQLite's LIMIT
// ... OFFSET form.
SqlQuery& SqlQuery::offsetBy(qint64 n)
{
    statement_ += QStringLiteral(" OFFSET ?");
    bindValues_.append(n);
    return *this;
}

SqlQuery& SqlQuery::limitTo(int n)
{
    statement_ += QStringLiteral(" LIMIT ?");
    bindValues_.append(n);
    return *this;
}

// Each match joins the table named in match.second. When `table` is given it is written before
// that name, which then acts as its alias. For example, table users with first {a, owner} and
// second {u, id} gives " JOIN users u ON a.owner = u.id".
SqlQuery& SqlQuery::appendJoins(const QString& keyword, const QList<TableColumnPairMatch>& matches,
                                const QString& table)
{
    for (const TableColumnPairMatch& match : matches) {
        statement_ += keyword;
        if (!table.isEmpty())
            statement_ += table + QLatin1Char(' ');
        statement_ += match.second.table + QStringLiteral(" ON ") + qualified(match.first) + QStringLiteral(" = ")
                      + qualified(match.second);
    }
    return *this;
}

SqlQuery& SqlQuery::leftJoinOnMatches(const QList<TableColumnPairMatch>& matches, const QString& table)
{
    return appendJoins(QStringLiteral(" LEFT JOIN "), matches, table);
}

SqlQuery& SqlQuery::leftJoinOnMatch(const TableColumnPairMatch& match, const QString& table)
{
    return leftJoinOnMatches(QList<TableColumnPairMatch>{match}, table);
}

SqlQuery& SqlQuery::joinOnMatches(const QList<TableColumnPairMatch>& matches, const QString& table)
{
    return appendJoins(QStringLiteral(" JOIN "), matches, table);
}

SqlQuery& SqlQuery::joinOnMatch(const TableColumnPairMatch& match, const QString& table)
{
    return joinOnMatches(QList<TableColumnPairMatch>{match}, table);
}

// Written without a leading space, so it begins the text.
SqlQuery& SqlQuery::vacuum()
{
    statement_ += QStringLiteral("VACUUM ");
    return *this;
}

// The path is quoted as a string literal, while the alias goes in as written; the statement ends
// with a semicolon.
SqlQuery& SqlQuery::attachDatabase(const QString& path, const QString& alias)
{
    statement_ += QStringLiteral("ATTACH DATABASE ") + quoteStringLiteral(path) + QStringLiteral(" as ") + alias
                  + QLatin1Char(';');
    return *this;
}

// Binds path then key in that order, matching the two marks.
SqlQuery& SqlQuery::attachDatabase(const QString& path, const QString& alias, const QString& key)
{
    statement_ += QStringLiteral("ATTACH DATABASE ? AS ") + alias + QStringLiteral(" KEY ?");
    bindValues_.append(path);
    bindValues_.append(key);
    return *this;
}

SqlQuery& SqlQuery::detachDatabase(const QString& alias)
{
    statement_ += QStringLiteral("DETACH DATABASE ") + alias + QLatin1Char(';');
    return *this;
}

// The alias is passed to the function as a string literal, with any quotes doubled.
SqlQuery& SqlQuery::sqlcipherExport(const QString& alias)
{
    statement_ += QStringLiteral("SELECT sqlcipher_export(") + quoteStringLiteral(alias) + QStringLiteral(");");
    return *this;
}

// The key counts as composite when more than one column carries PRIMARY_KEY. The per-column
// keyword is then dropped and one table-level clause is appended. For example, a and b as keys
// with column c give "CREATE TABLE IF NOT EXISTS t (a INTEGER, b TEXT, c REAL, PRIMARY KEY (a,
// b))". The multi-argument arg() fills all five markers in one pass, so a percent sign in a name
// is not read again as a marker.
SqlQuery& SqlQuery::createTable(const QString& table, const QList<ColumnConfiguration>& columns,
                                const QList<ForeignKeyConfiguration>& foreignKeys)
{
    const QStringList primaryKeys = getPrimaryKeys(columns);
    const bool composite = primaryKeys.size() > 1;
    const QString separator = QStringLiteral(", ");
    statement_ += QStringLiteral(" CREATE TABLE IF NOT EXISTS %1 (%2%3%4%5)")
                      .arg(table, convertColumnConfigurationsToStrings(columns, composite).join(separator),
                           foreignKeys.isEmpty() ? QString() : separator,
                           convertForeignKeyConfigurationsToStrings(foreignKeys).join(separator),
                           composite ? separator + formPrimaryKeyAttribute(primaryKeys) : QString());
    return *this;
}

} // namespace quorin::base::connection::databaseconnection
