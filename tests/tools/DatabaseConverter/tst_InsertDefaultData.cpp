// The row converter that copies rows unchanged and is its own insert statement.

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "InsertDefaultData.h"
#include "RowConverterTestSupport.h"

#include <QtTest>

using namespace rowconvertertest;

namespace {

// Reaches the statement builder that the per-version converters use.
class StatementBuilder : public InsertDefaultData
{
public:
    using InsertDefaultData::InsertDefaultData;
    // Lets a case call createSqlStatement_ directly with any list of names, apart from the names
    // the converter stores.
    void build(const QStringList& columns) { createSqlStatement_(columns); }
};

} // namespace

class tst_InsertDefaultData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newConverterHasNoStatement();
    void setValues_data();
    void setValues();
    void namesThatAreNoPlainIdentifiersAreQuoted_data();
    void namesThatAreNoPlainIdentifiersAreQuoted();
    void setValuesReplacesTheValues();
    void setColumnNamesRebuildsTheStatement();
    void setValuesAfterSetColumnNamesUsesTheNewNames();
    void createSqlStatementKeepsTheStoredNames();
    void fetchDataFromOtherTablesChangesNothing();
};

// QtTest runs this once before the other slots, so the SqlCipher driver is registered before any
// SqliteConnection is created below.
void tst_InsertDefaultData::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

// Construction alone builds no statement and binds nothing.
void tst_InsertDefaultData::newConverterHasNoStatement()
{
    const InsertDefaultData subject(QStringLiteral("mail_recipient"), {"id", "mail_address"});
    QCOMPARE(subject.getPreparedQueryString(), QString());
    QVERIFY(subject.getBindValues().isEmpty());
}

void tst_InsertDefaultData::setValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("statement");

    QTest::newRow("mail_recipient") << "mail_recipient" << QStringList{"id", "mail_address"}
                                    << QVariantList{qlonglong(1), QStringLiteral("lab@example.org")}
                                    << "INSERT INTO mail_recipient (id, mail_address) VALUES (?, ?)";
    // Values of mixed kinds (int, QString, bool, byte array, double and an invalid QVariant) must
    // be bound in the given order and keep their types. The statement depends only on the names,
    // with one ? per name.
    QTest::newRow("values of every kind keep their order and type")
        << "room" << QStringList{"id", "room_name", "is_active", "picture", "factor", "note"}
        << QVariantList{3, QStringLiteral("Lab 1"), false, QByteArray("\x00\xff", 2), 0.5, QVariant()}
        << "INSERT INTO room (id, room_name, is_active, picture, factor, note) VALUES (?, ?, ?, ?, ?, ?)";
    // Names stay in the order given, c, a, b, rather than being sorted.
    QTest::newRow("three columns, three values")
        << "camera" << QStringList{"c", "a", "b"} << QVariantList{qlonglong(3), qlonglong(1), qlonglong(2)}
        << "INSERT INTO camera (c, a, b) VALUES (?, ?, ?)";
    // An empty row still yields the full statement, so the statement is built from the names, not
    // from the values.
    QTest::newRow("no values still gives a placeholder per column")
        << "mail_recipient" << QStringList{"id", "mail_address"} << QVariantList()
        << "INSERT INTO mail_recipient (id, mail_address) VALUES (?, ?)";
    // Values are bound as given even when they outnumber the names. The statement still has one
    // placeholder per name.
    QTest::newRow("more values than columns are kept as given")
        << "mail_recipient" << QStringList{"id"} << QVariantList{qlonglong(1), qlonglong(2)}
        << "INSERT INTO mail_recipient (id) VALUES (?)";
    QTest::newRow("a single column") << "database_version_info" << QStringList{"version"}
                                     << QVariantList{qlonglong(18)}
                                     << "INSERT INTO database_version_info (version) VALUES (?)";
}

void tst_InsertDefaultData::setValues()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QVariantList, values);
    QFETCH(QString, statement);

    InsertDefaultData subject(table, columns);
    subject.setValues(values);
    QCOMPARE(subject.getPreparedQueryString(), statement);
    // The statement text must match exactly. The bound values are compared through describe, using
    // the same names on both sides.
    QCOMPARE(describe(columns, subject.getBindValues()), describe(columns, values));
}

void tst_InsertDefaultData::namesThatAreNoPlainIdentifiersAreQuoted_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("statement");

    QTest::newRow("keyword column") << "program_step" << QStringList{"id", "order"}
                                    << "INSERT INTO program_step (id, \"order\") VALUES (?, ?)";
    // Keywords are quoted whatever their letter case, and names keep their case inside the quotes.
    QTest::newRow("keyword in capitals") << "program_step" << QStringList{"ORDER", "Group"}
                                         << "INSERT INTO program_step (\"ORDER\", \"Group\") VALUES (?, ?)";
    QTest::newRow("column with a blank") << "room" << QStringList{"room name", "id"}
                                         << "INSERT INTO room (\"room name\", id) VALUES (?, ?)";
    // A double quote inside a name is doubled within the quoting, so say "hi" becomes "say
    // ""hi""".
    QTest::newRow("column with a double quote") << "room" << QStringList{"say \"hi\""}
                                                << "INSERT INTO room (\"say \"\"hi\"\"\") VALUES (?)";
    // A leading digit forces quoting; a digit later in the name does not.
    QTest::newRow("column starting with a digit") << "room" << QStringList{"1st_value", "value_1"}
                                                  << "INSERT INTO room (\"1st_value\", value_1) VALUES (?, ?)";
    QTest::newRow("column with a hyphen") << "room" << QStringList{"e-mail"}
                                          << "INSERT INTO room (\"e-mail\") VALUES (?)";
    // Table names follow the same quoting rules as column names.
    QTest::newRow("table with a blank") << "old table" << QStringList{"id"}
                                        << "INSERT INTO \"old table\" (id) VALUES (?)";
    QTest::newRow("keyword table") << "group" << QStringList{"id"} << "INSERT INTO \"group\" (id) VALUES (?)";
    // Names made of letters, digits and underscores that do not start with a digit stay bare,
    // whatever their case.
    QTest::newRow("plain names with capitals and underscores")
        << "Room_2" << QStringList{"_id", "recordsetId", "signal_48"}
        << "INSERT INTO Room_2 (_id, recordsetId, signal_48) VALUES (?, ?, ?)";
}

void tst_InsertDefaultData::namesThatAreNoPlainIdentifiersAreQuoted()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QString, statement);

    InsertDefaultData subject(table, columns);
    // An empty row is set only so that the statement gets built; no values are checked.
    subject.setValues(QVariantList());
    QCOMPARE(subject.getPreparedQueryString(), statement);
}

void tst_InsertDefaultData::setValuesReplacesTheValues()
{
    InsertDefaultData subject(QStringLiteral("camera"), {"a", "b", "c"});
    subject.setValues({qlonglong(1), qlonglong(2), qlonglong(3)});
    // The second setValues replaces the first list entirely. One value remains, while the
    // statement keeps three placeholders from the constructor's names.
    subject.setValues({QStringLiteral("x")});
    QCOMPARE(subject.getPreparedQueryString(), QStringLiteral("INSERT INTO camera (a, b, c) VALUES (?, ?, ?)"));
    QCOMPARE(describe({"a"}, subject.getBindValues()), describe({"a"}, {QStringLiteral("x")}));
}

void tst_InsertDefaultData::setColumnNamesRebuildsTheStatement()
{
    InsertDefaultData subject(QStringLiteral("mail_recipient"), {"id"});
    // setColumnNames rebuilds the statement at once and does not bind any values.
    subject.setColumnNames({"id", "mail_address"});
    QCOMPARE(subject.getPreparedQueryString(),
             QStringLiteral("INSERT INTO mail_recipient (id, mail_address) VALUES (?, ?)"));
    QVERIFY(subject.getBindValues().isEmpty());
}

void tst_InsertDefaultData::setValuesAfterSetColumnNamesUsesTheNewNames()
{
    InsertDefaultData subject(QStringLiteral("mail_recipient"), {"id"});
    subject.setValues({qlonglong(1)});
    // The first row was set under the old names. After the new names are set, the next row's
    // statement lists mail_address and id in that order.
    subject.setColumnNames({"mail_address", "id"});
    subject.setValues({QStringLiteral("lab@example.org"), qlonglong(2)});
    QCOMPARE(subject.getPreparedQueryString(),
             QStringLiteral("INSERT INTO mail_recipient (mail_address, id) VALUES (?, ?)"));
    const QVariantList values{QStringLiteral("lab@example.org"), qlonglong(2)};
    QCOMPARE(describe({"mail_address", "id"}, subject.getBindValues()), describe({"mail_address", "id"}, values));
}

void tst_InsertDefaultData::createSqlStatementKeepsTheStoredNames()
{
    StatementBuilder subject(QStringLiteral("mail_recipient"), {"id", "mail_address"});
    subject.setValues({qlonglong(1), QStringLiteral("lab@example.org")});

    // The statement is written from the given names, but those names are not stored.
    subject.build({"other", "names", "here"});
    QCOMPARE(subject.getPreparedQueryString(),
             QStringLiteral("INSERT INTO mail_recipient (other, names, here) VALUES (?, ?, ?)"));
    // The statement has three placeholders but the two bound values are untouched: building a
    // statement does not reset the bind list.
    QCOMPARE(subject.getBindValues().size(), 2);

    // The next row is built from the names given at construction again.
    subject.setValues({qlonglong(2), QStringLiteral("qa@example.org")});
    QCOMPARE(subject.getPreparedQueryString(),
             QStringLiteral("INSERT INTO mail_recipient (id, mail_address) VALUES (?, ?)"));
}

void tst_InsertDefaultData::fetchDataFromOtherTablesChangesNothing()
{
    using quorin::base::connection::databaseconnection::SqliteConnection;
    // Neither connection is opened in this case.
    SqliteConnection source(QStringLiteral("insert_default_data_source"), nullptr);
    SqliteConnection configuration(QStringLiteral("insert_default_data_configuration"), nullptr);

    InsertDefaultData subject(QStringLiteral("mail_recipient"), {"id"});
    subject.setValues({qlonglong(1)});
    // On the plain converter this call leaves both the statement and the bound value as they were.
    subject.fetchDataFromOtherTables(source, configuration);
    QCOMPARE(subject.getPreparedQueryString(), QStringLiteral("INSERT INTO mail_recipient (id) VALUES (?)"));
    QCOMPARE(describe({"id"}, subject.getBindValues()), describe({"id"}, {qlonglong(1)}));
}

QTEST_GUILESS_MAIN(tst_InsertDefaultData)
#include "tst_InsertDefaultData.moc"
