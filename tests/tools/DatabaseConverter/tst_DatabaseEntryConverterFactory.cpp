// Which CREATE TABLE text and which row converter each (old schema version, table) gets.

#include "ChamberConverters.h"
#include "DatabaseEntryConverterFactory.h"
#include "ExpectedTableTexts.h"
#include "GlobalSettingsConverters.h"
#include "RecordingConverters.h"
#include "TableConverters.h"
#include "UserAndAlarmConverters.h"

#include <QSet>
#include <QtTest>

#include <climits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {

// Any old CREATE TABLE text will do; a converter with a registered text returns its own text
// instead.
const QString oldText = QStringLiteral("CREATE TABLE \"old\"(\"id\" INTEGER)");

// The registered names. otherTables differ only in case, by a trailing blank, or are empty, or are
// other tables, so every one of them must fall through to the default.
const QStringList registeredTables{"chamber",          "global_settings",   "recording",
                                   "record_set",       "program",           "application_alarm",
                                   "application_user", "chamber_has_subscribed_signal"};
const QStringList otherTables{"mail_recipient", "database_version_info", "sqlite_sequence", "Chamber",
                              "GLOBAL_SETTINGS", "Application_User", "recording ", ""};

// The fixed text a (version, table) is registered with, or a null text for the kept old text.
QString registeredText(int version, const QString& table)
{
    // upTo(last) holds only for 0..last, so every negative version gets the null text. Example:
    // chamber at 12 gets its fixed text, at 13 or -1 it keeps the old one.
    const auto upTo = [version](int last) { return version >= 0 && version <= last; };
    if (table == QLatin1String("chamber") && upTo(12))
        return expectedtexts::chamber();
    if (table == QLatin1String("global_settings") && upTo(17))
        return expectedtexts::globalSettings();
    if (table == QLatin1String("recording") && upTo(3))
        return expectedtexts::recording();
    if (table == QLatin1String("record_set") && upTo(5))
        return expectedtexts::recordSet();
    if (table == QLatin1String("program") && upTo(6))
        return expectedtexts::program();
    if (table == QLatin1String("application_alarm") && upTo(16))
        return expectedtexts::applicationAlarm();
    if (table == QLatin1String("application_user") && upTo(18))
        return expectedtexts::applicationUser();
    // This table has a fixed text for version 14 only.
    if (table == QLatin1String("chamber_has_subscribed_signal") && version == 14)
        return expectedtexts::chamberHasSubscribedSignal();
    return QString();
}

QString tableConverterClass(const DatabaseEntryConverter& converter)
{
    // Names the converter's type via typeid; a type that is not listed gives "unknown", so a
    // failing compare still prints something readable.
    static const std::unordered_map<std::type_index, QString> names = {
        {typeid(DatabaseEntryConverter), "DatabaseEntryConverter"},
        {typeid(ChamberV13), "ChamberV13"},
        {typeid(GlobalSettingsTable), "GlobalSettingsTable"},
        {typeid(recordingTableV4), "recordingTableV4"},
        {typeid(recordSetTableV6), "recordSetTableV6"},
        {typeid(ProgramTableV7), "ProgramTableV7"},
        {typeid(ApplicationAlarmV17), "ApplicationAlarmV17"},
        {typeid(ApplicationUser), "ApplicationUser"},
        {typeid(ChamberHasSubscribedSignalV15), "ChamberHasSubscribedSignalV15"},
    };
    const auto found = names.find(typeid(converter));
    return found == names.end() ? QStringLiteral("unknown") : found->second;
}

QString expectedTableConverterClass(const QString& table)
{
    static const QHash<QString, QString> classes = {
        {"chamber", "ChamberV13"},
        {"global_settings", "GlobalSettingsTable"},
        {"recording", "recordingTableV4"},
        {"record_set", "recordSetTableV6"},
        {"program", "ProgramTableV7"},
        {"application_alarm", "ApplicationAlarmV17"},
        {"application_user", "ApplicationUser"},
        {"chamber_has_subscribed_signal", "ChamberHasSubscribedSignalV15"},
    };
    // A table that is not listed gives an empty QString.
    return classes.value(table);
}

QString rowConverterClass(const InsertDefaultData& converter)
{
    static const std::unordered_map<std::type_index, QString> names = {
        {typeid(InsertDefaultData), "InsertDefaultData"},
        {typeid(GlobalSettingConverterVersion1), "GlobalSettingConverterVersion1"},
        {typeid(GlobalSettingConverterVersion8), "GlobalSettingConverterVersion8"},
        {typeid(GlobalSettingConverterFromVersion11), "GlobalSettingConverterFromVersion11"},
        {typeid(GlobalSettingConverterFromVersion13), "GlobalSettingConverterFromVersion13"},
        {typeid(GlobalSettingsConverterFromVersion17), "GlobalSettingsConverterFromVersion17"},
        {typeid(RecordsetConverterFromVersion2), "RecordsetConverterFromVersion2"},
        {typeid(RecordsetConverterFromVersion3), "RecordsetConverterFromVersion3"},
        {typeid(ApplicationAlarmConverterFromVersion9), "ApplicationAlarmConverterFromVersion9"},
        {typeid(ApplicationAlarmConverterFromVersion16), "ApplicationAlarmConverterFromVersion16"},
        {typeid(ChamberModbusTcpFromVersion10), "ChamberModbusTcpFromVersion10"},
        {typeid(ChamberConverterFromVersion12), "ChamberConverterFromVersion12"},
        {typeid(ApplicationUserConverterFromVersion18), "ApplicationUserConverterFromVersion18"},
        {typeid(RecordingV4), "RecordingV4"},
    };
    const auto found = names.find(typeid(converter));
    return found == names.end() ? QStringLiteral("unknown") : found->second;
}

// The row converter per table and old version.
QString expectedRowConverterClass(int version, const QString& table)
{
    // The thresholds are tried in rising order, so version 9 skips 1 and 8 and gets FromVersion11.
    // A negative version, down to INT_MIN, gets the Version1 converter, while a version above 17
    // falls through to InsertDefaultData.
    if (table == QLatin1String("global_settings")) {
        if (version <= 1)
            return "GlobalSettingConverterVersion1";
        if (version <= 8)
            return "GlobalSettingConverterVersion8";
        if (version <= 11)
            return "GlobalSettingConverterFromVersion11";
        if (version <= 13)
            return "GlobalSettingConverterFromVersion13";
        if (version <= 17)
            return "GlobalSettingsConverterFromVersion17";
    }
    if (table == QLatin1String("record_set")) {
        if (version <= 2)
            return "RecordsetConverterFromVersion2";
        if (version <= 5)
            return "RecordsetConverterFromVersion3";
    }
    if (table == QLatin1String("application_alarm")) {
        if (version <= 9)
            return "ApplicationAlarmConverterFromVersion9";
        if (version <= 16)
            return "ApplicationAlarmConverterFromVersion16";
    }
    if (table == QLatin1String("chamber")) {
        if (version <= 10)
            return "ChamberModbusTcpFromVersion10";
        if (version <= 12)
            return "ChamberConverterFromVersion12";
    }
    if (table == QLatin1String("application_user") && version <= 18)
        return "ApplicationUserConverterFromVersion18";
    // recording gets RecordingV4 at every version, including negative ones and INT_MAX.
    if (table == QLatin1String("recording"))
        return "RecordingV4";
    return "InsertDefaultData";
}

QList<int> versions()
{
    // Covers both extremes, -100, each version from -1 to 20, which spans every boundary above
    // (such as 3, 12, 14 and 18) on both sides, and 100.
    QList<int> list{INT_MIN, -100};
    for (int version = -1; version <= 20; ++version)
        list.append(version);
    list << 100 << INT_MAX;
    return list;
}

} // namespace

class tst_DatabaseEntryConverterFactory : public QObject
{
    Q_OBJECT

private slots:
    void converter_data();
    void converter();
    void everyRegistrationHasItsOwnConverter();
    void dataConverter_data();
    void dataConverter();
    void dataConverterGivesANewObjectEachTime();
};

void tst_DatabaseEntryConverterFactory::converter_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expectedText");

    for (const int version : versions()) {
        // One row per version and table, tagged "<version> <table>".
        for (const QString& table : registeredTables + otherTables) {
            const QString text = registeredText(version, table);
            QTest::addRow("%d %s", version, qPrintable(table)) << version << table << text;
        }
    }
}

void tst_DatabaseEntryConverterFactory::converter()
{
    QFETCH(int, version);
    QFETCH(QString, table);
    QFETCH(QString, expectedText);

    DatabaseEntryConverter* const found = DatabaseEntryConverterFactory::converter(version, table);
    QVERIFY(found);
    // Repeated calls, with or without a column list, must return the same pointer, so converter()
    // hands out shared objects rather than new ones.
    QCOMPARE(DatabaseEntryConverterFactory::converter(version, table), found);
    QCOMPARE(DatabaseEntryConverterFactory::converter(version, table, {"id", "name"}), found);

    if (expectedText.isNull()) {
        // The one default converter, which keeps the old text.
        QCOMPARE(tableConverterClass(*found), QStringLiteral("DatabaseEntryConverter"));
        // Every unregistered pair shares one default object, the same one that version -1 of
        // chamber gets.
        QCOMPARE(found, DatabaseEntryConverterFactory::converter(-1, QStringLiteral("chamber")));
        QCOMPARE(found->convert(oldText), oldText);
        QCOMPARE(found->convert(QString()), QString());
    } else {
        QCOMPARE(tableConverterClass(*found), expectedTableConverterClass(table));
        QCOMPARE(found->convert(oldText), expectedText);
        // A registered converter returns its fixed text whatever it is given, even a null text.
        QCOMPARE(found->convert(QString()), expectedText);
    }
}

void tst_DatabaseEntryConverterFactory::everyRegistrationHasItsOwnConverter()
{
    // Each registered version and table pair must have an object of its own, so e.g. chamber at
    // versions 0 and 1 get different pointers.
    QSet<const DatabaseEntryConverter*> seen;
    for (int version = 0; version <= 18; ++version) {
        for (const QString& table : registeredTables) {
            if (registeredText(version, table).isNull())
                continue;
            const DatabaseEntryConverter* found = DatabaseEntryConverterFactory::converter(version, table);
            QVERIFY2(!seen.contains(found), qPrintable(QStringLiteral("%1 %2 shares its converter").arg(version).arg(table)));
            seen.insert(found);
        }
    }
}

void tst_DatabaseEntryConverterFactory::dataConverter_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expectedClass");
    QTest::addColumn<QString>("statementStart");

    for (const int version : versions()) {
        for (const QString& table : registeredTables + otherTables) {
            // An empty name has no table to insert into, so it gets no row here.
            if (table.isEmpty())
                continue;
            // A name with a blank is quoted in the statement.
            const QString name = table.contains(QLatin1Char(' ')) ? QLatin1Char('"') + table + QLatin1Char('"') : table;
            QTest::addRow("%d %s", version, qPrintable(table))
                << version << table << expectedRowConverterClass(version, table)
                << QStringLiteral("INSERT INTO %1 (id").arg(name);
        }
    }
}

void tst_DatabaseEntryConverterFactory::dataConverter()
{
    QFETCH(int, version);
    QFETCH(QString, table);
    QFETCH(QString, expectedClass);
    QFETCH(QString, statementStart);

    // The factory hands ownership to the caller through the unique_ptr.
    const std::unique_ptr<InsertDefaultData> made =
        DatabaseEntryConverterFactory::dataConverter(version, table, {"id"});
    QVERIFY(made);
    QCOMPARE(rowConverterClass(*made), expectedClass);

    // Made for this table and these columns: the old id lands in the statement's first column.
    made->setValues({qlonglong(42)});
    QVERIFY2(made->getPreparedQueryString().startsWith(statementStart),
             qPrintable(made->getPreparedQueryString()));
    // value(0) gives an invalid QVariant on an empty list, so a missing bind value fails the
    // compare instead of crashing.
    QCOMPARE(made->getBindValues().value(0), QVariant(qlonglong(42)));
}

void tst_DatabaseEntryConverterFactory::dataConverterGivesANewObjectEachTime()
{
    // Unlike converter(), two calls for the same table and version must give two distinct objects.
    for (const char* name : {"record_set", "program"}) {
        const QString table = QString::fromLatin1(name);
        const std::unique_ptr<InsertDefaultData> first = DatabaseEntryConverterFactory::dataConverter(2, table, {"id"});
        const std::unique_ptr<InsertDefaultData> second = DatabaseEntryConverterFactory::dataConverter(2, table, {"id"});
        QVERIFY(first.get() != second.get());
    }
}

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_DatabaseEntryConverterFactory)
#include "tst_DatabaseEntryConverterFactory.moc"
