/*
 * Declares the statement builder handed to connections as an ISqlQuery. The connection takes the
 * text from getPreparedQueryString() and the values from getBindValues(). Enumerations and small
 * structs describe column types, flags, keys, joins and sort orders for the builder methods, which
 * all return the same object so that a statement reads as one chain.
 */
#pragma once

#include "Domain/Api/ISqlQuery.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLQUERY)

// Fluent statement builder: fragments go into the text, values only ever into the bind list.
// Identifiers are written as given; callers pass fixed names or quote them themselves.
class SqlQuery : public domain::api::ISqlQuery
{
public:
    enum DataType { BOOLEAN = 0, INTEGER = 1, REAL = 2, DATETIME = 3, TEXT = 4, ENUMERATION = 5, BLOB = 6 };
    enum Order { ASC = 0, DESC = 1 };
    enum Action { NO_ACTION = 0, RESTRICT = 1, SET_NULL = 2, SET_DEFAULT = 3, CASCADE = 4 };
    enum CountType { ALL = 0, DISTINCT = 1 };
    // Each value is its own bit, so flags can be combined with | and tested with &; NONE also
    // takes a bit.
    enum ColumnFlag {
        NONE = 1,
        PRIMARY_KEY = 2,
        NOT_NULL = 4,
        UNIQUE = 8,
        BINARY = 16,
        UNSIGNED = 32,
        ZERO_FILL = 64,
        AUTO_INCREMENT = 128,
    };

    // Written as table.column wherever a qualified name is needed.
    struct TableColumnPair
    {
        QString table;
        QString column;
    };
    // In a join, `second` names the table being joined, and `first` is the side already in the
    // statement.
    struct TableColumnPairMatch
    {
        TableColumnPair first;
        TableColumnPair second;
    };
    struct ColumnValuePair
    {
        QString column;
        QVariant value;
    };
    // `flags` may hold several ColumnFlag bits at once, so it is not necessarily one enumerator.
    struct ColumnConfiguration
    {
        ColumnConfiguration(const QString& name, DataType type, ColumnFlag flags);
        ColumnConfiguration(const QString& name, DataType type, int flags);
        QString name;
        DataType type;
        ColumnFlag flags;
    };
    // NO_ACTION in either action leaves that clause out of the generated text.
    struct ForeignKeyConfiguration
    {
        ForeignKeyConfiguration(const QString& column, const QString& referencedTable,
                                const QString& referencedColumn, Action onUpdate, Action onDelete);
        QString column;
        QString referencedTable;
        QString referencedColumn;
        Action onUpdate;
        Action onDelete;
    };

    SqlQuery() = default;

    const QString& getPreparedQueryString() const override;
    const QList<QVariant>& getBindValues() const override;
    // Compares both the text and the bind values.
    bool operator==(const SqlQuery& other) const;
    bool operator!=(const SqlQuery& other) const { return !(*this == other); }

    static QString lookupDataTypeName(DataType type);
    static QString lookupOrderName(Order order);
    static QString lookupActionName(Action action);
    static QString lookupColumnFlagName(ColumnFlag flag);
    static QString lookupCountTypeName(CountType type);

    static QStringList convertColumnConfigurationsToStrings(const QList<ColumnConfiguration>& columns,
                                                            bool compositeKey);
    static QStringList getPrimaryKeys(const QList<ColumnConfiguration>& columns);
    static QStringList convertForeignKeyConfigurationsToStrings(const QList<ForeignKeyConfiguration>& foreignKeys);
    static QString formPrimaryKeyAttribute(const QStringList& names);

    SqlQuery& insertTable(const QString& table);
    SqlQuery& insertOrReplaceTable(const QString& table);
    SqlQuery& columns(const QStringList& names);
    SqlQuery& column(const QString& name);
    // `first` picks between starting the VALUES list and adding one more row to it.
    SqlQuery& values(const QList<QVariant>& list, bool first);
    SqlQuery& value(const QVariant& v);
    SqlQuery& insertTableColumnValuePairs(const QString& table, const QList<ColumnValuePair>& pairs);
    SqlQuery& updateTable(const QString& table);
    SqlQuery& setColumnValuePairs(const QList<ColumnValuePair>& pairs);
    SqlQuery& setColumnValuePair(const ColumnValuePair& pair);
    SqlQuery& deleteFromTable(const QString& table);

    SqlQuery& selectColumns(const QStringList& names);
    SqlQuery& selectColumn(const QString& name);
    SqlQuery& selectTableColumns(const QList<TableColumnPair>& pairs);
    // An empty column counts rows with count(*).
    SqlQuery& selectCount(CountType type, const QString& column);
    SqlQuery& selectOne();
    SqlQuery& selectValues(const QList<QVariant>& list);
    SqlQuery& selectValue(const QVariant& v);
    SqlQuery& fromTable(const QString& table, const QString& alias = QString());

    SqlQuery& whereColumn(const QString& column);
    SqlQuery& andColumn(const QString& column);
    SqlQuery& andNotColumn(const QString& column);
    SqlQuery& orColumn(const QString& column);
    SqlQuery& orNotColumn(const QString& column);
    SqlQuery& whereTableColumn(const TableColumnPair& pair);
    SqlQuery& andTableColumn(const TableColumnPair& pair);
    SqlQuery& andNotTableColumn(const TableColumnPair& pair);
    SqlQuery& orTableColumn(const TableColumnPair& pair);
    SqlQuery& orNotTableColumn(const TableColumnPair& pair);

    SqlQuery& compare(const QString& op, const QVariant& v);
    SqlQuery& equals(const QVariant& v);
    SqlQuery& isNotEqual(const QVariant& v);
    SqlQuery& isLess(const QVariant& v);
    SqlQuery& isLessEqual(const QVariant& v);
    SqlQuery& isGreater(const QVariant& v);
    SqlQuery& isGreaterEqual(const QVariant& v);
    SqlQuery& isNull();
    SqlQuery& isNotNull();
    SqlQuery& between(const QVariant& low, const QVariant& high);
    SqlQuery& notBetween(const QVariant& low, const QVariant& high);
    SqlQuery& like(const QString& pattern);
    SqlQuery& notLike(const QString& pattern);
    SqlQuery& inList(const QList<QVariant>& values);
    SqlQuery& inList(const QList<int>& ints);
    SqlQuery& notInList(const QList<QVariant>& values);
    SqlQuery& inSelectQuery(const SqlQuery& sub);
    SqlQuery& notInSelectQuery(const SqlQuery& sub);
    SqlQuery& equals(const SqlQuery& sub);
    SqlQuery& whereExists(const SqlQuery& sub);
    SqlQuery& whereNotExists(const SqlQuery& sub);

    SqlQuery& orderBy(const QString& column, Order order);
    SqlQuery& orderByTableColumn(const TableColumnPair& pair, Order order);
    SqlQuery& groupByColumns(const QStringList& names);
    SqlQuery& groupByColumn(const QString& name);
    // A further sort key after orderBy().
    SqlQuery& thenOrderBy(const QString& column, Order order);
    // The limit and the offset are bound as values, not written into the text.
    SqlQuery& limitTo(int n);
    SqlQuery& offsetBy(qint64 n);

    // `table`, when given, is written before each joined name so that the name serves as its
    // alias.
    SqlQuery& leftJoinOnMatches(const QList<TableColumnPairMatch>& matches, const QString& table = QString());
    SqlQuery& leftJoinOnMatch(const TableColumnPairMatch& match, const QString& table = QString());
    SqlQuery& joinOnMatches(const QList<TableColumnPairMatch>& matches, const QString& table = QString());
    SqlQuery& joinOnMatch(const TableColumnPairMatch& match, const QString& table = QString());

    SqlQuery& vacuum();
    // The path and the alias become SQL string literals; inner quotes are doubled so that no
    // path can end the literal early.
    SqlQuery& attachDatabase(const QString& path, const QString& alias);
    // The same for an encrypted file with a key of its own; path and key are bound, so that the
    // key never becomes part of the text.
    SqlQuery& attachDatabase(const QString& path, const QString& alias, const QString& key);
    SqlQuery& detachDatabase(const QString& alias);
    SqlQuery& sqlcipherExport(const QString& alias);

    // Writes CREATE TABLE IF NOT EXISTS, so running it against an existing table does nothing.
    SqlQuery& createTable(const QString& table, const QList<ColumnConfiguration>& columns,
                          const QList<ForeignKeyConfiguration>& foreignKeys);

    // Text of an SQL string literal holding `text`, quotes included.
    static QString quoteStringLiteral(const QString& text);

private:
    // The sub-query's text and its values are appended together, keeping marks and values in step.
    SqlQuery& appendSubQuery(const QString& prefix, const SqlQuery& sub);
    SqlQuery& appendJoins(const QString& keyword, const QList<TableColumnPairMatch>& matches, const QString& table);
    static QString placeholders(int count, const QString& separator);
    static QString qualified(const TableColumnPair& pair);

    // Grows with every builder call; the marks it holds, read left to right, match bindValues_ one
    // for one.
    QString statement_;
    // Values in the order of the marks in statement_, including those taken over from sub-queries.
    QList<QVariant> bindValues_;
};

} // namespace quorin::base::connection::databaseconnection
