// Rows of old global_settings tables: every current column is filled from the old row by name or
// with the value the converter for that range of versions fixes.

#include "GlobalSettingsConverters.h"
#include "RowConverterTestSupport.h"

#include <QtTest>

#include <memory>

using namespace rowconvertertest;

namespace {

// Every converter made below is built for this one table name, so all cases compare against the
// same global_settings statement.
const QString table = QStringLiteral("global_settings");

// Maps a converter's class name to a new instance over the given old column names. An unknown name
// gives nullptr, which the QVERIFY(subject) checks below turn into a failed case instead of a
// crash.
std::unique_ptr<InsertDefaultData> makeConverter(const QString& name, const QStringList& columns)
{
    if (name == QLatin1String("GlobalSettingConverterVersion1"))
        return std::make_unique<GlobalSettingConverterVersion1>(table, columns);
    if (name == QLatin1String("GlobalSettingConverterVersion8"))
        return std::make_unique<GlobalSettingConverterVersion8>(table, columns);
    if (name == QLatin1String("GlobalSettingConverterFromVersion11"))
        return std::make_unique<GlobalSettingConverterFromVersion11>(table, columns);
    if (name == QLatin1String("GlobalSettingConverterFromVersion13"))
        return std::make_unique<GlobalSettingConverterFromVersion13>(table, columns);
    if (name == QLatin1String("GlobalSettingsConverterFromVersion17"))
        return std::make_unique<GlobalSettingsConverterFromVersion17>(table, columns);
    return nullptr;
}

// The names drive one case per converter in each data function. Each name must match a branch in
// makeConverter, or its cases fail at QVERIFY. The function-local static builds the list once, on
// first use.
const QStringList& converterNames()
{
    static const QStringList names = {
        "GlobalSettingConverterVersion1", "GlobalSettingConverterVersion8", "GlobalSettingConverterFromVersion11",
        "GlobalSettingConverterFromVersion13", "GlobalSettingsConverterFromVersion17",
    };
    return names;
}

// The values each converter fixes, whatever the old row holds; each older converter fixes what
// the newer ones fix and more.
QVariantMap fixedValues(const QString& converter)
{
    // Starts with the one value every converter fixes, then adds groups from the newest converter
    // to the oldest and returns at the matching name. FromVersion13 stops with 6 keys,
    // FromVersion11 with 9, Version8 with 11 and Version1 with 12.
    QVariantMap fixed{{"security_questions_active", false}};
    if (converter == QLatin1String("GlobalSettingsConverterFromVersion17"))
        return fixed;
    // An invalid QVariant in an expected map means NULL, so the converter must bind a null here
    // even when the old row held an address.
    fixed.insert("quorin_ip_address", QVariant());
    fixed.insert("quorin_port", QVariant());
    fixed.insert("quorin_num_connection_attempts", 2);
    fixed.insert("quorin_is_active", false);
    fixed.insert("rodovoze_is_active", false);
    if (converter == QLatin1String("GlobalSettingConverterFromVersion13"))
        return fixed;
    fixed.insert("rodovoze_ip_address", QVariant());
    fixed.insert("rodovoze_port", 42280);
    fixed.insert("rodovoze_num_connection_attempts", 2);
    if (converter == QLatin1String("GlobalSettingConverterFromVersion11"))
        return fixed;
    fixed.insert("report_file_path", QStringLiteral("C:/QUORIN4/Reports"));
    fixed.insert("resume_recordings_on_startup", false);
    if (converter == QLatin1String("GlobalSettingConverterVersion8"))
        return fixed;
    // Only Version1 gets here, since every other known name returned above. An unknown name would
    // also fall through to this fullest set.
    fixed.insert("max_number_of_allowed_failed_logins", 3);
    return fixed;
}

} // namespace

// QtTest runs each *_data slot first to fill a table of cases, then runs the matching slot once
// per case, reading the case's values with QFETCH.
class tst_GlobalSettingsConverters : public QObject
{
    Q_OBJECT

private slots:
    void setValues_data();
    void setValues();
    void everyRowStandsOnItsOwn_data();
    void everyRowStandsOnItsOwn();
    void newColumnNamesFeedTheFollowingRows_data();
    void newColumnNamesFeedTheFollowingRows();
    void setColumnNamesBuildsTheStatementFromTheGivenNames_data();
    void setColumnNamesBuildsTheStatementFromTheGivenNames();
    void noStatementBeforeTheFirstRow_data();
    void noStatementBeforeTheFirstRow();
};

// For every converter it adds five cases built from one sample row of the current columns. It then
// adds single cases for particular versions and for the rules of matching names.
void tst_GlobalSettingsConverters::setValues_data()
{
    QTest::addColumn<QString>("converter");
    QTest::addColumn<QStringList>("sourceColumns");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QVariantMap>("expected");

    const QStringList current = globalSettingsColumns();
    // Holds one old value per current column. It is used both to lay out the incoming row and,
    // with the fixed values merged over it, to build the expected row.
    const QVariantMap old = sampleValues(current);

    for (const QString& converter : converterNames()) {
        // addRow formats its tag printf-style, so the QString name is turned into a Latin-1 byte
        // array whose data pointer is passed.
        const QByteArray name = converter.toLatin1();
        const QVariantMap expected = merged(old, fixedValues(converter));

        // A fixed value wins over the value the old row already has.
        QTest::addRow("%s: all current columns", name.constData()) << converter << current << rowOf(current, old)
                                                                   << expected;
        // Both the names and the row are reversed while the expected map stays the same, so values
        // must be matched by column name, not by position.
        QTest::addRow("%s: columns in reverse order", name.constData())
            << converter << reversed(current) << rowOf(reversed(current), old) << expected;

        // The extra name has no current column, so the expected map is left unchanged: the old
        // value is dropped rather than appended.
        const QStringList withExtra = QStringList(current) << "obsolete_setting";
        QVariantMap oldWithExtra = old;
        oldWithExtra.insert("obsolete_setting", QStringLiteral("dropped"));
        QTest::addRow("%s: an extra old column is dropped", name.constData())
            << converter << withExtra << rowOf(withExtra, oldWithExtra) << expected;

        // Neither the row nor the expected map has base_password, so the converter must bind NULL
        // for that current column.
        const QStringList lacking = except(current, "base_password");
        QTest::addRow("%s: a lacking column becomes NULL", name.constData())
            << converter << lacking << rowOf(lacking, old) << without(expected, {"base_password"});

        // With no names and an empty row, only the fixed values remain, and every other current
        // column must come out NULL.
        QTest::addRow("%s: no old columns at all", name.constData())
            << converter << QStringList() << QVariantList() << fixedValues(converter);
    }

    // Every current column but the one the version lacked: it still gets 3, and the old report
    // path is replaced.
    const QStringList version1 = except(current, "max_number_of_allowed_failed_logins");
    QTest::newRow("version 1 row without the login limit")
        << "GlobalSettingConverterVersion1" << version1 << rowOf(version1, old)
        << merged(old, fixedValues("GlobalSettingConverterVersion1"));

    // The values are given as qlonglong, the form they take when read from a database.
    // rodovoze_port is not in the FromVersion13 fixed set, so 5555 survives. rodovoze_is_active is
    // fixed to false, which overrides the stored 1.
    const QVariantMap version12 = merged(old, {{"rodovoze_port", qlonglong(5555)}, {"rodovoze_is_active", qlonglong(1)}});
    QTest::newRow("version 12 row keeps its rodovoze port, not its rodovoze flag")
        << "GlobalSettingConverterFromVersion13" << current << rowOf(current, version12)
        << merged(version12, fixedValues("GlobalSettingConverterFromVersion13"));

    // The same name in a different letter case is another column.
    QStringList renamed = current;
    // The row still holds every old value in current-column order; only one name differs. The
    // value under Base_Password finds no current column, so base_password comes out NULL.
    renamed.replace(renamed.indexOf("base_password"), "Base_Password");
    QTest::newRow("name match is case-sensitive")
        << "GlobalSettingsConverterFromVersion17" << renamed << rowOf(current, old)
        << without(merged(old, fixedValues("GlobalSettingsConverterFromVersion17")), {"base_password"});

    // smtp_server appears at index 0 and index 2. The value at index 0 is taken and the one at
    // index 2 is ignored, while id keeps 1.
    const QStringList twice = QStringList{"smtp_server", "id", "smtp_server"};
    QTest::newRow("the first of two equal names counts")
        << "GlobalSettingsConverterFromVersion17" << twice
        << QVariantList{QStringLiteral("first"), qlonglong(1), QStringLiteral("second")}
        << merged(fixedValues("GlobalSettingsConverterFromVersion17"),
                  {{"smtp_server", QStringLiteral("first")}, {"id", qlonglong(1)}});

    // Three names but only one value: smtp_server and smtp_port have no entry in the row and must
    // be bound as NULL.
    QTest::newRow("columns beyond a short row are NULL")
        << "GlobalSettingsConverterFromVersion17" << QStringList{"id", "smtp_server", "smtp_port"}
        << QVariantList{qlonglong(1)}
        << merged(fixedValues("GlobalSettingsConverterFromVersion17"), {{"id", qlonglong(1)}});

    // Null QVariants that carry a type (String, LongLong) must stay null, and the byte array must
    // keep its type. QVariantMap::keys() is sorted, so both calls give the same order and the
    // names line up with the row.
    const QVariantMap typedNulls{{"id", qlonglong(1)},
                                 {"smtp_server", QVariant(QVariant::String)},
                                 {"backup_keep_num", QVariant(QVariant::LongLong)},
                                 {"report_header_logo_path", QByteArray("\x00\x01", 2)}};
    QTest::newRow("values keep their type, NULLs stay NULL")
        << "GlobalSettingConverterFromVersion11" << QStringList(typedNulls.keys())
        << rowOf(typedNulls.keys(), typedNulls)
        << merged(typedNulls, fixedValues("GlobalSettingConverterFromVersion11"));
}

// Feeds one row to the named converter. checkRows then compares the result against the current
// global_settings columns and statement. QVERIFY ends the case before the dereference if the name
// was unknown.
void tst_GlobalSettingsConverters::setValues()
{
    QFETCH(QString, converter);
    QFETCH(QStringList, sourceColumns);
    QFETCH(QVariantList, row);
    QFETCH(QVariantMap, expected);

    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, sourceColumns);
    QVERIFY(subject);
    checkRows(*subject, {row}, {expected}, globalSettingsColumns(), globalSettingsStatement());
}

// Adds one case per converter, tagged with its name. The three _data slots that follow call this
// to reuse the same table.
void tst_GlobalSettingsConverters::everyRowStandsOnItsOwn_data()
{
    QTest::addColumn<QString>("converter");
    for (const QString& converter : converterNames())
        QTest::newRow(converter.toLatin1().constData()) << converter;
}

void tst_GlobalSettingsConverters::everyRowStandsOnItsOwn()
{
    QFETCH(QString, converter);
    // Only three of the current columns are given, so in both rows every other column comes from
    // the fixed values or is NULL.
    const QStringList columns{"id", "smtp_server", "backup_path"};
    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, columns);
    QVERIFY(subject);

    // Both rows go through one converter in order. The fixed values must be present in the second
    // row as well as the first.
    const QVariantMap first{{"id", qlonglong(1)}, {"smtp_server", "mail.local"}, {"backup_path", "/b"}};
    const QVariantMap second{{"id", qlonglong(2)}};
    // The second row is shorter than the column list: nothing of the first may remain.
    checkRows(*subject, {rowOf(columns, first), QVariantList{qlonglong(2)}},
              {merged(first, fixedValues(converter)), merged(second, fixedValues(converter))}, globalSettingsColumns(),
              globalSettingsStatement());
}

// A _data slot is an ordinary member function, so calling it adds the same per-converter cases for
// this slot too.
void tst_GlobalSettingsConverters::newColumnNamesFeedTheFollowingRows_data()
{
    everyRowStandsOnItsOwn_data();
}

void tst_GlobalSettingsConverters::newColumnNamesFeedTheFollowingRows()
{
    QFETCH(QString, converter);
    // The converter starts with other names in another order. setColumnNames must replace them, or
    // values would be matched to the wrong columns.
    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, {"smtp_server", "id"});
    QVERIFY(subject);

    const QStringList columns{"id", "backup_path", "smtp_server"};
    subject->setColumnNames(columns);
    // If the constructor's names were still used, the row's first value (id 4) would land under
    // smtp_server and "/b" under id.
    const QVariantMap values{{"id", qlonglong(4)}, {"backup_path", "/b"}, {"smtp_server", "mail.local"}};
    checkRows(*subject, {rowOf(columns, values)}, {merged(values, fixedValues(converter))}, globalSettingsColumns(),
              globalSettingsStatement());
}

void tst_GlobalSettingsConverters::setColumnNamesBuildsTheStatementFromTheGivenNames_data()
{
    everyRowStandsOnItsOwn_data();
}

// The converters keep the plain row converter's setColumnNames.
void tst_GlobalSettingsConverters::setColumnNamesBuildsTheStatementFromTheGivenNames()
{
    QFETCH(QString, converter);
    // Built with no column names at all, so any statement can only come from the names given
    // afterwards.
    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, {});
    QVERIFY(subject);

    subject->setColumnNames({"id", "base_password"});
    QCOMPARE(subject->getPreparedQueryString(),
             QStringLiteral("INSERT INTO global_settings (id, base_password) VALUES (?, ?)"));
    // No row has been set, so nothing is bound even though the statement has two placeholders.
    QVERIFY(subject->getBindValues().isEmpty());
}

void tst_GlobalSettingsConverters::noStatementBeforeTheFirstRow_data()
{
    everyRowStandsOnItsOwn_data();
}

void tst_GlobalSettingsConverters::noStatementBeforeTheFirstRow()
{
    QFETCH(QString, converter);
    // Even with every current column known, both getters stay empty after construction, because no
    // row has been set yet.
    const std::unique_ptr<InsertDefaultData> subject = makeConverter(converter, globalSettingsColumns());
    QVERIFY(subject);
    QVERIFY(subject->getPreparedQueryString().isEmpty());
    QVERIFY(subject->getBindValues().isEmpty());
}

// Runs every private slot under a QCoreApplication, so no GUI is needed. The .moc include that
// follows is required because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_GlobalSettingsConverters)
#include "tst_GlobalSettingsConverters.moc"
