// The statement builder: every fragment family as exact text plus bind values (with their types),
// and the table-definition texts.

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QDateTime>
#include <QtTest>

using quorin::base::connection::databaseconnection::SqlQuery;

// SqlQuery can serve as a QTest data column and QFETCH target only after this declaration.
Q_DECLARE_METATYPE(SqlQuery)

namespace {

using Column = SqlQuery::ColumnConfiguration;
using ForeignKey = SqlQuery::ForeignKeyConfiguration;
using Match = SqlQuery::TableColumnPairMatch;

// Formats each value as its type name and text for failure messages. For example, {3, "x"} becomes
// "int(3), QString(x)".
QString describe(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values)
        parts.append(QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString()));
    return parts.join(QStringLiteral(", "));
}

// Bind values must match in value and in type: `limitTo` binds an int, `like` a text, and so on.
bool sameBinds(const QVariantList& actual, const QVariantList& expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        // The type is checked first because QVariant equality compares numbers across types. For
        // example, int 25 and qlonglong 25 are equal as values but fail this check.
        if (actual.at(i).userType() != expected.at(i).userType() || actual.at(i) != expected.at(i))
            return false;
    }
    return true;
}

} // namespace

class tst_SqlQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fragments_data();
    void fragments();
    void workedExamples_data();
    void workedExamples();

    void createTable_data();
    void createTable();
    void columnDefinitions_data();
    void columnDefinitions();
    void foreignKeyTexts_data();
    void foreignKeyTexts();
    void primaryKeysAndClause();
    void enumerationNames();

    void quotesInAttachAndExportStayInsideTheLiteral_data();
    void quotesInAttachAndExportStayInsideTheLiteral();
    void subStatementIsCopiedAtTheCall();
    void equality();
    void multiRowInsertKeepsBindOrder();
};

void tst_SqlQuery::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

// Each row starts from an empty builder, makes one call (or a short chain), and states the exact
// text and the binds. Most fragments begin with a blank so that chained calls join without a
// separator.
void tst_SqlQuery::fragments_data()
{
    QTest::addColumn<SqlQuery>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("binds");

    // A fixed UTC time gives a bind value that compares the same on every run.
    const QDateTime when(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
    // Used by several rows. Its text starts with a blank, so it appears wrapped as "( SELECT
    // ...)".
    const SqlQuery sub = SqlQuery().selectColumn("id").fromTable("chamber").whereColumn("room_id").equals(4);

    // Statement starts
    QTest::newRow("insertTable") << SqlQuery().insertTable("alarm") << " INSERT INTO alarm" << QVariantList{};
    QTest::newRow("insertOrReplaceTable")
        << SqlQuery().insertOrReplaceTable("alarm") << " INSERT OR REPLACE INTO alarm" << QVariantList{};
    QTest::newRow("updateTable") << SqlQuery().updateTable("user") << " UPDATE user" << QVariantList{};
    QTest::newRow("deleteFromTable") << SqlQuery().deleteFromTable("user") << " DELETE FROM user" << QVariantList{};
    QTest::newRow("selectColumns")
        << SqlQuery().selectColumns({"a", "b", "c"}) << " SELECT a, b, c" << QVariantList{};
    QTest::newRow("selectColumn") << SqlQuery().selectColumn("a") << " SELECT a" << QVariantList{};
    QTest::newRow("selectTableColumns")
        << SqlQuery().selectTableColumns({{"chamber", "id"}, {"room", "name"}}) << " SELECT chamber.id, room.name"
        << QVariantList{};
    // The 1 is a bound int, not a literal in the text.
    QTest::newRow("selectOne binds the int 1") << SqlQuery().selectOne() << " SELECT ?" << QVariantList{1};
    QTest::newRow("selectValues")
        << SqlQuery().selectValues({3, "x", 2.5}) << " SELECT ?,?,?" << QVariantList{3, "x", 2.5};
    QTest::newRow("selectValue") << SqlQuery().selectValue(true) << " SELECT ?" << QVariantList{true};

    // Count
    QTest::newRow("selectCount DISTINCT column")
        << SqlQuery().selectCount(SqlQuery::DISTINCT, "chamber_id") << "SELECT count(DISTINCT chamber_id)"
        << QVariantList{};
    QTest::newRow("selectCount ALL column")
        << SqlQuery().selectCount(SqlQuery::ALL, "chamber_id") << "SELECT count(ALL chamber_id)" << QVariantList{};
    QTest::newRow("selectCount ALL without column")
        << SqlQuery().selectCount(SqlQuery::ALL, "") << "SELECT count(*)" << QVariantList{};
    QTest::newRow("selectCount DISTINCT without column")
        << SqlQuery().selectCount(SqlQuery::DISTINCT, "") << "SELECT count(*)" << QVariantList{};

    // Insert parts
    QTest::newRow("columns") << SqlQuery().columns({"a", "b"}) << " (a, b)" << QVariantList{};
    QTest::newRow("column") << SqlQuery().column("a") << " (a)" << QVariantList{};
    // The bool marks the first group. true writes " VALUES(...)" and false writes ",(...)", so the
    // following groups continue the same VALUES list.
    QTest::newRow("values first") << SqlQuery().values({1, "two", 3.0}, true) << " VALUES(?,?,?)"
                                  << QVariantList{1, "two", 3.0};
    QTest::newRow("values following") << SqlQuery().values({1, 2}, false) << ",(?,?)" << QVariantList{1, 2};
    QTest::newRow("values empty first") << SqlQuery().values({}, true) << " VALUES()" << QVariantList{};
    QTest::newRow("value") << SqlQuery().value(when) << " VALUES(?)" << QVariantList{when};
    QTest::newRow("insertTableColumnValuePairs")
        << SqlQuery().insertTableColumnValuePairs("room", {{"id", 5}, {"name", "Lab"}})
        << " INSERT INTO room (id, name) VALUES(?,?)" << QVariantList{5, "Lab"};

    // Update parts
    QTest::newRow("setColumnValuePairs")
        << SqlQuery().setColumnValuePairs({{"a", 1}, {"b", QVariant()}, {"c", "z"}}) << " SET a = ?, b = ?, c = ?"
        << QVariantList{1, QVariant(), "z"};
    QTest::newRow("setColumnValuePair") << SqlQuery().setColumnValuePair({"a", 1.5}) << " SET a = ?"
                                        << QVariantList{1.5};

    // From
    QTest::newRow("fromTable") << SqlQuery().fromTable("recording") << " FROM recording" << QVariantList{};
    QTest::newRow("fromTable with alias")
        << SqlQuery().fromTable("recording", "r") << " FROM recording r" << QVariantList{};
    // An empty alias is dropped along with its blank.
    QTest::newRow("fromTable with empty alias")
        << SqlQuery().fromTable("recording", "") << " FROM recording" << QVariantList{};

    // Conditions on columns
    QTest::newRow("whereColumn") << SqlQuery().whereColumn("a") << " WHERE a" << QVariantList{};
    QTest::newRow("andColumn") << SqlQuery().andColumn("a") << " AND a" << QVariantList{};
    QTest::newRow("andNotColumn") << SqlQuery().andNotColumn("a") << " AND NOT a" << QVariantList{};
    QTest::newRow("orColumn") << SqlQuery().orColumn("a") << " OR a" << QVariantList{};
    QTest::newRow("orNotColumn") << SqlQuery().orNotColumn("a") << " OR NOT a" << QVariantList{};
    QTest::newRow("whereTableColumn") << SqlQuery().whereTableColumn({"t", "a"}) << " WHERE t.a" << QVariantList{};
    QTest::newRow("andTableColumn") << SqlQuery().andTableColumn({"t", "a"}) << " AND t.a" << QVariantList{};
    QTest::newRow("andNotTableColumn")
        << SqlQuery().andNotTableColumn({"t", "a"}) << " AND NOT t.a" << QVariantList{};
    QTest::newRow("orTableColumn") << SqlQuery().orTableColumn({"t", "a"}) << " OR t.a" << QVariantList{};
    QTest::newRow("orNotTableColumn") << SqlQuery().orNotTableColumn({"t", "a"}) << " OR NOT t.a" << QVariantList{};

    // Comparisons
    QTest::newRow("compare") << SqlQuery().compare("!=", 4) << " != ?" << QVariantList{4};
    QTest::newRow("equals") << SqlQuery().equals("x") << " = ?" << QVariantList{"x"};
    QTest::newRow("isNotEqual") << SqlQuery().isNotEqual(1) << " <> ?" << QVariantList{1};
    QTest::newRow("isLess") << SqlQuery().isLess(1) << " < ?" << QVariantList{1};
    QTest::newRow("isLessEqual") << SqlQuery().isLessEqual(1) << " <= ?" << QVariantList{1};
    QTest::newRow("isGreater") << SqlQuery().isGreater(1) << " > ?" << QVariantList{1};
    QTest::newRow("isGreaterEqual") << SqlQuery().isGreaterEqual(when) << " >= ?" << QVariantList{when};
    QTest::newRow("isNull") << SqlQuery().isNull() << " IS NULL" << QVariantList{};
    QTest::newRow("isNotNull") << SqlQuery().isNotNull() << " IS NOT NULL" << QVariantList{};
    QTest::newRow("between") << SqlQuery().between(1, 9) << " BETWEEN ? AND ?" << QVariantList{1, 9};
    QTest::newRow("notBetween") << SqlQuery().notBetween(1, 9) << " NOT BETWEEN ? AND ?" << QVariantList{1, 9};
    // The pattern is bound as text, including its wildcard characters.
    QTest::newRow("like binds the pattern as text")
        << SqlQuery().like("%ab_") << " LIKE ?" << QVariantList{QString("%ab_")};
    QTest::newRow("notLike") << SqlQuery().notLike("a%") << " NOT LIKE ?" << QVariantList{QString("a%")};

    // Lists and sub-statements
    QTest::newRow("inList variants") << SqlQuery().inList(QVariantList{1, "b", 3}) << " IN (?, ?, ?)"
                                     << QVariantList{1, "b", 3};
    QTest::newRow("inList ints") << SqlQuery().inList(QList<int>{4, 5}) << " IN (?, ?)" << QVariantList{4, 5};
    // An empty list still writes " IN ()" with no placeholders.
    QTest::newRow("inList empty") << SqlQuery().inList(QVariantList{}) << " IN ()" << QVariantList{};
    QTest::newRow("notInList") << SqlQuery().notInList({7, 8}) << " NOT IN (?, ?)" << QVariantList{7, 8};
    QTest::newRow("inSelectQuery")
        << SqlQuery().inSelectQuery(sub) << " IN ( SELECT id FROM chamber WHERE room_id = ?)" << QVariantList{4};
    QTest::newRow("notInSelectQuery")
        << SqlQuery().notInSelectQuery(sub) << " NOT IN ( SELECT id FROM chamber WHERE room_id = ?)"
        << QVariantList{4};
    QTest::newRow("equals sub-statement")
        << SqlQuery().equals(sub) << " = ( SELECT id FROM chamber WHERE room_id = ?)" << QVariantList{4};
    QTest::newRow("whereExists") << SqlQuery().whereExists(sub)
                                 << " WHERE EXISTS ( SELECT id FROM chamber WHERE room_id = ?)" << QVariantList{4};
    QTest::newRow("whereNotExists")
        << SqlQuery().whereNotExists(sub) << " WHERE NOT EXISTS ( SELECT id FROM chamber WHERE room_id = ?)"
        << QVariantList{4};
    // Binds follow their placeholders from left to right: outer 10, then the sub-statement's 4,
    // then the limit 2.
    QTest::newRow("sub-statement binds follow the outer ones")
        << SqlQuery().selectColumn("name").fromTable("room").whereColumn("size").isGreater(10).andColumn("id")
               .inSelectQuery(sub).limitTo(2)
        << " SELECT name FROM room WHERE size > ? AND id IN ( SELECT id FROM chamber WHERE room_id = ?) LIMIT ?"
        << QVariantList{10, 4, 2};

    // Ordering, grouping, limits
    QTest::newRow("orderBy ASC") << SqlQuery().orderBy("a", SqlQuery::ASC) << " ORDER BY a ASC" << QVariantList{};
    QTest::newRow("orderBy DESC") << SqlQuery().orderBy("a", SqlQuery::DESC) << " ORDER BY a DESC" << QVariantList{};
    QTest::newRow("orderByTableColumn")
        << SqlQuery().orderByTableColumn({"t", "a"}, SqlQuery::DESC) << " ORDER BY t.a DESC" << QVariantList{};
    QTest::newRow("groupByColumns") << SqlQuery().groupByColumns({"a", "b"}) << " GROUP BY a, b" << QVariantList{};
    QTest::newRow("groupByColumn") << SqlQuery().groupByColumn("a") << " GROUP BY a" << QVariantList{};
    // The limit is a bound int placeholder, not a number in the text.
    QTest::newRow("limitTo binds an int") << SqlQuery().limitTo(25) << " LIMIT ?" << QVariantList{25};

    // Joins
    const Match toChamber{{"recording", "chamber_id"}, {"chamber", "id"}};
    const Match toRoom{{"chamber", "room_id"}, {"room", "id"}};
    QTest::newRow("leftJoinOnMatch") << SqlQuery().leftJoinOnMatch(toChamber)
                                     << " LEFT JOIN chamber ON recording.chamber_id = chamber.id" << QVariantList{};
    QTest::newRow("leftJoinOnMatches")
        << SqlQuery().leftJoinOnMatches({toChamber, toRoom})
        << " LEFT JOIN chamber ON recording.chamber_id = chamber.id LEFT JOIN room ON chamber.room_id = room.id"
        << QVariantList{};
    // With a table name, the second pair's table becomes the alias. For example, pair table c with
    // table chamber writes "chamber c".
    QTest::newRow("leftJoinOnMatch with table: second table is the alias")
        << SqlQuery().leftJoinOnMatch({{"recording", "chamber_id"}, {"c", "id"}}, "chamber")
        << " LEFT JOIN chamber c ON recording.chamber_id = c.id" << QVariantList{};
    QTest::newRow("leftJoinOnMatches with table")
        << SqlQuery().leftJoinOnMatches({{{"a", "x"}, {"s1", "id"}}, {{"b", "y"}, {"s2", "id"}}}, "signal")
        << " LEFT JOIN signal s1 ON a.x = s1.id LEFT JOIN signal s2 ON b.y = s2.id" << QVariantList{};
    QTest::newRow("joinOnMatch") << SqlQuery().joinOnMatch(toRoom) << " JOIN room ON chamber.room_id = room.id"
                                 << QVariantList{};
    // Each match in the list becomes one JOIN of the same named table, each aliased by its own
    // second table.
    QTest::newRow("joinOnMatches with table")
        << SqlQuery().joinOnMatches({toChamber, toRoom}, "place")
        << " JOIN place chamber ON recording.chamber_id = chamber.id JOIN place room ON chamber.room_id = room.id"
        << QVariantList{};

    // Maintenance
    QTest::newRow("vacuum") << SqlQuery().vacuum() << "VACUUM " << QVariantList{};
    // The path and alias go into the text rather than into binds, so both lists of binds stay
    // empty.
    QTest::newRow("attachDatabase") << SqlQuery().attachDatabase("/tmp/x/plain.db", "plaintext")
                                    << "ATTACH DATABASE '/tmp/x/plain.db' as plaintext;" << QVariantList{};
    QTest::newRow("detachDatabase") << SqlQuery().detachDatabase("plaintext") << "DETACH DATABASE plaintext;"
                                    << QVariantList{};
    QTest::newRow("sqlcipherExport") << SqlQuery().sqlcipherExport("plaintext")
                                     << "SELECT sqlcipher_export('plaintext');" << QVariantList{};
    // An empty builder gives empty text and no binds.
    QTest::newRow("empty builder") << SqlQuery() << "" << QVariantList{};
}

void tst_SqlQuery::fragments()
{
    QFETCH(SqlQuery, query);
    QFETCH(QString, text);
    QFETCH(QVariantList, binds);

    // The text must match exactly, blanks included. The binds must match in order, value and type.
    QCOMPARE(query.getPreparedQueryString(), text);
    QVERIFY2(sameBinds(query.getBindValues(), binds),
             qPrintable(describe(query.getBindValues()) + " <> " + describe(binds)));
}

// Real chains of calls, checked with the same columns as fragments_data.
void tst_SqlQuery::workedExamples_data()
{
    QTest::addColumn<SqlQuery>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("binds");

    QTest::newRow("select with conditions, order and limit")
        << SqlQuery().selectColumns({"id", "chamber_name"}).fromTable("chamber").whereColumn("is_archived")
               .equals(false).andColumn("is_active").equals(true).orderBy("chamber_name", SqlQuery::ASC).limitTo(10)
        << " SELECT id, chamber_name FROM chamber WHERE is_archived = ? AND is_active = ?"
           " ORDER BY chamber_name ASC LIMIT ?"
        << QVariantList{false, true, 10};
    QTest::newRow("insert")
        << SqlQuery().insertTable("chamber_has_subscribed_signal").columns({"chamber_id", "signal_id"})
               .values({7, 12}, true)
        << " INSERT INTO chamber_has_subscribed_signal (chamber_id, signal_id) VALUES(?,?)" << QVariantList{7, 12};
    QTest::newRow("insert of two rows")
        << SqlQuery().insertTable("chamber_has_subscribed_signal").columns({"chamber_id", "signal_id"})
               .values({7, 12}, true).values({7, 13}, false)
        << " INSERT INTO chamber_has_subscribed_signal (chamber_id, signal_id) VALUES(?,?),(?,?)"
        << QVariantList{7, 12, 7, 13};
    QTest::newRow("update")
        << SqlQuery().updateTable("chamber").setColumnValuePairs({{"is_active", true}, {"serial_no", "X1"}})
               .whereColumn("id").equals(3)
        << " UPDATE chamber SET is_active = ?, serial_no = ? WHERE id = ?" << QVariantList{true, "X1", 3};
    QTest::newRow("count distinct")
        << SqlQuery().selectCount(SqlQuery::DISTINCT, "chamber_id").fromTable("application_alarm")
        << "SELECT count(DISTINCT chamber_id) FROM application_alarm" << QVariantList{};
    // Even with DISTINCT, an empty column gives count(*).
    QTest::newRow("count all rows")
        << SqlQuery().selectCount(SqlQuery::DISTINCT, "").fromTable("application_alarm")
        << "SELECT count(*) FROM application_alarm" << QVariantList{};
    // The expected text for this row has a blank before the comma after the id column's
    // attributes.
    QTest::newRow("create table")
        << SqlQuery().createTable("mail_recipient",
                                  {{"id", SqlQuery::INTEGER,
                                    SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL | SqlQuery::AUTO_INCREMENT},
                                   {"mail_address", SqlQuery::TEXT, SqlQuery::NOT_NULL | SqlQuery::UNIQUE}},
                                  {})
        << " CREATE TABLE IF NOT EXISTS mail_recipient (id INTEGER PRIMARY KEY NOT NULL ,"
           " mail_address TEXT NOT NULL UNIQUE)"
        << QVariantList{};
    QTest::newRow("statements as the connection builds them")
        << SqlQuery().selectColumn("name").fromTable("sqlite_master").whereColumn("type").equals("table")
        << " SELECT name FROM sqlite_master WHERE type = ?" << QVariantList{QString("table")};
}

void tst_SqlQuery::workedExamples()
{
    // Calls fragments directly. QFETCH reads the current row of workedExamples_data because the
    // column names and types are the same.
    fragments();
}

void tst_SqlQuery::createTable_data()
{
    QTest::addColumn<SqlQuery>("query");
    QTest::addColumn<QString>("text");

    // When two columns are marked PRIMARY_KEY, neither gets an inline PRIMARY KEY. A trailing
    // PRIMARY KEY clause lists them in column order after any foreign keys.
    QTest::newRow("composite key: trailing clause, no inline key")
        << SqlQuery().createTable("t",
                                  {{"a", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL},
                                   {"b", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL},
                                   {"c", SqlQuery::TEXT, SqlQuery::NONE}},
                                  {})
        << " CREATE TABLE IF NOT EXISTS t (a INTEGER NOT NULL, b INTEGER NOT NULL, c TEXT, PRIMARY KEY (a, b))";
    // A single key stays inline. With NO_ACTION on update, only the ON DELETE clause is written.
    QTest::newRow("single key with foreign key")
        << SqlQuery().createTable("recording",
                                  {{"id", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY},
                                   {"chamber_id", SqlQuery::INTEGER, SqlQuery::NOT_NULL}},
                                  {{"chamber_id", "chamber", "id", SqlQuery::NO_ACTION, SqlQuery::CASCADE}})
        << " CREATE TABLE IF NOT EXISTS recording (id INTEGER PRIMARY KEY, chamber_id INTEGER NOT NULL,"
           " FOREIGN KEY (chamber_id) REFERENCES chamber (id) ON DELETE CASCADE)";
    QTest::newRow("composite key with two foreign keys")
        << SqlQuery().createTable("chamber_has_subscribed_signal",
                                  {{"chamber_id", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL},
                                   {"signal_id", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::NOT_NULL}},
                                  {{"chamber_id", "chamber", "id", SqlQuery::CASCADE, SqlQuery::CASCADE},
                                   {"signal_id", "signal", "id", SqlQuery::RESTRICT, SqlQuery::NO_ACTION}})
        << " CREATE TABLE IF NOT EXISTS chamber_has_subscribed_signal (chamber_id INTEGER NOT NULL,"
           " signal_id INTEGER NOT NULL,"
           " FOREIGN KEY (chamber_id) REFERENCES chamber (id) ON UPDATE CASCADE ON DELETE CASCADE,"
           " FOREIGN KEY (signal_id) REFERENCES signal (id) ON UPDATE RESTRICT,"
           " PRIMARY KEY (chamber_id, signal_id))";
    // With no key and no foreign key, the column list is closed right away.
    QTest::newRow("no key at all")
        << SqlQuery().createTable("log", {{"line", SqlQuery::TEXT, SqlQuery::NONE}}, {})
        << " CREATE TABLE IF NOT EXISTS log (line TEXT)";
}

void tst_SqlQuery::createTable()
{
    QFETCH(SqlQuery, query);
    QFETCH(QString, text);

    QCOMPARE(query.getPreparedQueryString(), text);
    // Table definitions never produce binds.
    QVERIFY(query.getBindValues().isEmpty());
}

void tst_SqlQuery::columnDefinitions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("compositeKey");
    QTest::addColumn<QString>("text");

    // Each row renders one column as "name TYPE" plus its attributes. ENUMERATION is written as
    // INTEGER.
    QTest::newRow("BOOLEAN") << "c" << int(SqlQuery::BOOLEAN) << int(SqlQuery::NONE) << false << "c BOOLEAN";
    QTest::newRow("INTEGER") << "c" << int(SqlQuery::INTEGER) << int(SqlQuery::NONE) << false << "c INTEGER";
    QTest::newRow("REAL") << "c" << int(SqlQuery::REAL) << int(SqlQuery::NONE) << false << "c REAL";
    QTest::newRow("DATETIME") << "c" << int(SqlQuery::DATETIME) << int(SqlQuery::NONE) << false << "c DATETIME";
    QTest::newRow("TEXT") << "c" << int(SqlQuery::TEXT) << int(SqlQuery::NONE) << false << "c TEXT";
    QTest::newRow("ENUMERATION is stored as INTEGER")
        << "unit" << int(SqlQuery::ENUMERATION) << int(SqlQuery::NONE) << false << "unit INTEGER";
    QTest::newRow("BLOB") << "c" << int(SqlQuery::BLOB) << int(SqlQuery::NONE) << false << "c BLOB";
    QTest::newRow("flags 6") << "id" << int(SqlQuery::INTEGER) << 6 << false << "id INTEGER PRIMARY KEY NOT NULL";
    QTest::newRow("flags 134: auto increment leaves a blank")
        << "id" << int(SqlQuery::INTEGER) << 134 << false << "id INTEGER PRIMARY KEY NOT NULL ";
    QTest::newRow("flags 14") << "id" << int(SqlQuery::INTEGER) << 14 << false
                              << "id INTEGER PRIMARY KEY NOT NULL UNIQUE";
    // In a composite key, PRIMARY KEY is left out of the column text, and the other attributes
    // stay.
    QTest::newRow("key in a composite key is not written inline")
        << "id" << int(SqlQuery::INTEGER) << 134 << true << "id INTEGER NOT NULL ";
    // However the flags are ORed together, the attributes come out as PRIMARY KEY, NOT NULL,
    // UNIQUE, BINARY, UNSIGNED, ZERO FILL, followed by a trailing blank.
    QTest::newRow("every attribute, in fixed order")
        << "v" << int(SqlQuery::INTEGER)
        << int(SqlQuery::AUTO_INCREMENT | SqlQuery::ZERO_FILL | SqlQuery::UNSIGNED | SqlQuery::BINARY
               | SqlQuery::UNIQUE | SqlQuery::NOT_NULL | SqlQuery::PRIMARY_KEY | SqlQuery::NONE)
        << false << "v INTEGER PRIMARY KEY NOT NULL UNIQUE BINARY UNSIGNED ZERO FILL ";
    QTest::newRow("binary text") << "blob" << int(SqlQuery::TEXT) << int(SqlQuery::BINARY) << false
                                 << "blob TEXT BINARY";
    QTest::newRow("unsigned zero fill")
        << "n" << int(SqlQuery::INTEGER) << int(SqlQuery::UNSIGNED | SqlQuery::ZERO_FILL) << false
        << "n INTEGER UNSIGNED ZERO FILL";
}

void tst_SqlQuery::columnDefinitions()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, flags);
    QFETCH(bool, compositeKey);
    QFETCH(QString, text);

    // convertColumnConfigurationsToStrings returns one string per column. The bool says whether
    // the table uses a composite key.
    const QList<Column> columns{Column(name, static_cast<SqlQuery::DataType>(type), flags)};
    QCOMPARE(SqlQuery::convertColumnConfigurationsToStrings(columns, compositeKey), QStringList{text});
}

void tst_SqlQuery::foreignKeyTexts_data()
{
    QTest::addColumn<int>("onUpdate");
    QTest::addColumn<int>("onDelete");
    QTest::addColumn<QString>("text");

    const QString base = QStringLiteral("FOREIGN KEY (chamber_id) REFERENCES chamber (id)");
    // The base text shows the argument order: column, referenced table, referenced column. Any
    // NO_ACTION clause is left out, and ON UPDATE always comes before ON DELETE.
    QTest::newRow("no action is never written") << int(SqlQuery::NO_ACTION) << int(SqlQuery::NO_ACTION) << base;
    QTest::newRow("delete cascade") << int(SqlQuery::NO_ACTION) << int(SqlQuery::CASCADE)
                                    << base + " ON DELETE CASCADE";
    QTest::newRow("update restrict") << int(SqlQuery::RESTRICT) << int(SqlQuery::NO_ACTION)
                                     << base + " ON UPDATE RESTRICT";
    QTest::newRow("set null, set default") << int(SqlQuery::SET_NULL) << int(SqlQuery::SET_DEFAULT)
                                           << base + " ON UPDATE SET NULL ON DELETE SET DEFAULT";
    QTest::newRow("both cascade") << int(SqlQuery::CASCADE) << int(SqlQuery::CASCADE)
                                  << base + " ON UPDATE CASCADE ON DELETE CASCADE";
}

void tst_SqlQuery::foreignKeyTexts()
{
    QFETCH(int, onUpdate);
    QFETCH(int, onDelete);
    QFETCH(QString, text);

    // The fourth argument is the ON UPDATE action and the fifth the ON DELETE action, as the
    // "update restrict" row shows.
    const ForeignKey key("chamber_id", "chamber", "id", static_cast<SqlQuery::Action>(onUpdate),
                         static_cast<SqlQuery::Action>(onDelete));
    QCOMPARE(SqlQuery::convertForeignKeyConfigurationsToStrings({key}), QStringList{text});
}

void tst_SqlQuery::primaryKeysAndClause()
{
    const QList<Column> columns{{"x", SqlQuery::TEXT, SqlQuery::NOT_NULL},
                                {"b", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY | SqlQuery::UNIQUE},
                                {"y", SqlQuery::REAL, SqlQuery::NONE},
                                {"a", SqlQuery::INTEGER, SqlQuery::PRIMARY_KEY}};

    // Keys come back in column order, b before a, without sorting. Extra flags such as UNIQUE do
    // not matter.
    QCOMPARE(SqlQuery::getPrimaryKeys(columns), (QStringList{"b", "a"}));
    QCOMPARE(SqlQuery::getPrimaryKeys({{"x", SqlQuery::TEXT, SqlQuery::NOT_NULL}}), QStringList{});
    // The names are joined with ", " in the order given.
    QCOMPARE(SqlQuery::formPrimaryKeyAttribute({"b", "a"}), QString("PRIMARY KEY (b, a)"));
    QCOMPARE(SqlQuery::formPrimaryKeyAttribute({"id"}), QString("PRIMARY KEY (id)"));
}

void tst_SqlQuery::enumerationNames()
{
    QCOMPARE(SqlQuery::lookupDataTypeName(SqlQuery::ENUMERATION), QString("INTEGER"));
    QCOMPARE(SqlQuery::lookupDataTypeName(SqlQuery::DATETIME), QString("DATETIME"));
    QCOMPARE(SqlQuery::lookupOrderName(SqlQuery::ASC), QString("ASC"));
    QCOMPARE(SqlQuery::lookupOrderName(SqlQuery::DESC), QString("DESC"));
    QCOMPARE(SqlQuery::lookupActionName(SqlQuery::NO_ACTION), QString("NO ACTION"));
    QCOMPARE(SqlQuery::lookupActionName(SqlQuery::SET_NULL), QString("SET NULL"));
    QCOMPARE(SqlQuery::lookupCountTypeName(SqlQuery::ALL), QString("ALL"));
    QCOMPARE(SqlQuery::lookupCountTypeName(SqlQuery::DISTINCT), QString("DISTINCT"));
    // NONE and AUTO_INCREMENT both map to empty text. ZERO_FILL maps to two words.
    QCOMPARE(SqlQuery::lookupColumnFlagName(SqlQuery::NONE), QString());
    QCOMPARE(SqlQuery::lookupColumnFlagName(SqlQuery::AUTO_INCREMENT), QString());
    QCOMPARE(SqlQuery::lookupColumnFlagName(SqlQuery::ZERO_FILL), QString("ZERO FILL"));
    QCOMPARE(SqlQuery::lookupColumnFlagName(SqlQuery::PRIMARY_KEY), QString("PRIMARY KEY"));
}

// A quote in the path is doubled, so the whole path stays one SQL literal. The alias after "as" is
// not quoted.
void tst_SqlQuery::quotesInAttachAndExportStayInsideTheLiteral_data()
{
    QTest::addColumn<SqlQuery>("query");
    QTest::addColumn<QString>("text");

    QTest::newRow("path with a quote")
        << SqlQuery().attachDatabase("/tmp/o'brien/plain.db", "plaintext")
        << "ATTACH DATABASE '/tmp/o''brien/plain.db' as plaintext;";
    // The quote is doubled, so everything up to the closing quote stays part of the file name, and
    // the real alias b follows.
    QTest::newRow("path that tries to end the statement")
        << SqlQuery().attachDatabase("x.db' as a; DROP TABLE user; --", "b")
        << "ATTACH DATABASE 'x.db'' as a; DROP TABLE user; --' as b;";
    QTest::newRow("export alias with a quote")
        << SqlQuery().sqlcipherExport("a'b") << "SELECT sqlcipher_export('a''b');";
}

void tst_SqlQuery::quotesInAttachAndExportStayInsideTheLiteral()
{
    QFETCH(SqlQuery, query);
    QFETCH(QString, text);

    QCOMPARE(query.getPreparedQueryString(), text);
    QVERIFY(query.getBindValues().isEmpty());
}

void tst_SqlQuery::subStatementIsCopiedAtTheCall()
{
    SqlQuery sub;
    sub.selectColumn("id").fromTable("chamber").whereColumn("room_id").equals(1);
    SqlQuery outer;
    // inSelectQuery copies sub's text and binds at the time of the call.
    outer.selectColumn("name").fromTable("recording").whereColumn("chamber_id").inSelectQuery(sub);
    const SqlQuery before = outer;

    // Extending sub afterwards does not change outer's text or its single bind 1.
    sub.andColumn("is_active").equals(true);

    QCOMPARE(outer.getPreparedQueryString(), before.getPreparedQueryString());
    QCOMPARE(outer.getBindValues(), QVariantList{1});
    // The builder only ever appends: a later call continues the same text.
    outer.limitTo(3);
    QCOMPARE(outer.getPreparedQueryString(), before.getPreparedQueryString() + " LIMIT ?");
    QCOMPARE(outer.getBindValues(), (QVariantList{1, 3}));
}

void tst_SqlQuery::equality()
{
    // Returns a SqlQuery by value, so each call builds a separate object.
    const auto build = [](const QVariant& id) {
        return SqlQuery().selectColumn("name").fromTable("user").whereColumn("id").equals(id);
    };

    // Equality takes both the text and the binds into account. The same text with binds 1 and 2 is
    // unequal, and so is a different column name with the same bind.
    QVERIFY(build(1) == build(1));
    QVERIFY(!(build(1) != build(1)));
    QVERIFY(!(build(1) == build(2)));
    QVERIFY(build(1) != build(2));
    QVERIFY(build(1) != SqlQuery().selectColumn("name").fromTable("user").whereColumn("uid").equals(1));
    QVERIFY(SqlQuery() == SqlQuery());
    // The appended LIMIT changes both the text and the binds, so the queries differ.
    QVERIFY(build(1) != build(1).limitTo(1));
}

void tst_SqlQuery::multiRowInsertKeepsBindOrder()
{
    SqlQuery insert;
    insert.insertTable("record").columns({"recording_id", "value"});
    QVariantList expected;
    QString expectedText = " INSERT INTO record (recording_id, value) VALUES";
    for (int row = 0; row < 500; ++row) {
        // Only row 0 passes true and opens VALUES. Each later row adds ",(?,?)". Binds alternate
        // between an int row and a double, for example row 3 gives 3 and 1.5.
        insert.values({row, row * 0.5}, row == 0);
        expected << row << row * 0.5;
        expectedText += (row == 0 ? "" : ",") + QStringLiteral("(?,?)");
    }
    QCOMPARE(insert.getPreparedQueryString(), expectedText);
    // sameBinds also checks types, so row 0's 0 and 0.0 must stay an int and a double.
    QVERIFY(sameBinds(insert.getBindValues(), expected));
}

QTEST_GUILESS_MAIN(tst_SqlQuery)
#include "tst_SqlQuery.moc"
