// The global settings: every getter's default over a row of NULLs and over a missing row, records
// written in one statement and read back, the settings row made once, and mail recipients.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlSettingsDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QHostAddress>

#include <functional>
#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

// Exercises the global-settings repository on a database opened anew for each test function from
// samples created once. init wires SqlSettingsDatabaseConnection to that database's connection and
// initializes it, which makes the single settings row, and cleanup destroys the repository before
// the database it points into. Getters must fall back to fixed defaults when the row holds NULLs
// or unreadable or out-of-range values, or when the row or table is gone. Setters must round-trip
// their values, store the row when it is missing, and answer false when nothing was written.
// Further cases cover mail recipients and keeping passwords out of every log line.
class tst_SqlSettingsDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void theRowIsMadeOnce();
    void recordsRoundTrip();
    void aFailedRecordWriteChangesNothing();
    void singleValuesRoundTrip();
    void mailRecipients();
    void noPasswordInAnyLogLine();
    void unreadableOrOutOfRangeValuesReadAsDefaults_data();
    void unreadableOrOutOfRangeValuesReadAsDefaults();
    void aSetterWithoutTheRowStoresIt();
    void aSetterThatChangesNoRowFails();
    void storedNumbersNamingNoValueReadAsFallbacks_data();
    void storedNumbersNamingNoValueReadAsFallbacks();

private:
    // Created once in initTestCase and reopened through a new RepositoryDatabase for each test.
    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> database_;
    // Holds a pointer to database_'s connection, so it must not outlive database_.
    std::unique_ptr<SqlSettingsDatabaseConnection> settings_;
};

void tst_SqlSettingsDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // Registers the error type with the meta-type system so that signals carrying it can be queued
    // or stored as QVariant.
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

void tst_SqlSettingsDatabaseConnection::init()
{
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    settings_ = std::make_unique<SqlSettingsDatabaseConnection>(nullptr);
    // Dependencies must be set before initialize, which needs the connection to make the settings
    // row.
    QVERIFY(settings_->setDependencies(&database_->connection()));
    QVERIFY(settings_->initialize());
}

void tst_SqlSettingsDatabaseConnection::cleanup()
{
    // The repository goes first because it refers to the database's connection.
    settings_.reset();
    database_.reset();
}

void tst_SqlSettingsDatabaseConnection::defaults_data()
{
    QTest::addColumn<QString>("fixture");
    // An empty statement leaves the row exactly as initialize made it, with every value NULL.
    QTest::newRow("row of NULLs") << QString();
    QTest::newRow("missing row") << QStringLiteral("DELETE FROM global_settings");
    QTest::newRow("missing table") << QStringLiteral("DROP TABLE global_settings");
    // Text in integer and flag columns checks that unparsable values fall back instead of reading
    // as zero.
    QTest::newRow("unreadable values")
        << QStringLiteral("UPDATE global_settings SET quick_recording_seconds_interval = 'soon', "
                          "max_number_of_allowed_failed_logins = 'x', quorin_port = '', report_enabled_chapters = 'all', "
                          "smtp_port = 'twenty-five'");
}

void tst_SqlSettingsDatabaseConnection::defaults()
{
    QFETCH(QString, fixture);
    // Only the rows that name a statement run one before the getters are read.
    if (!fixture.isEmpty())
        QVERIFY(database_->main().exec(fixture));
    QCOMPARE(settings_->getQuickRecordingNameTemplate(), QStringLiteral("RECORDING_%USERNAME%_%DATE%_%TIME%"));
    QCOMPARE(settings_->getQuickRecordingSecondsInterval(), 60);
    // Flag defaults differ by getter: resumption is off by default, while alarm repetition and
    // access control are on.
    QVERIFY(!settings_->isRecordingResumptionOnStartupEnabled());
    QCOMPARE(settings_->getPasswordValidityPeriod(), 30);
    QCOMPARE(settings_->getScreenLockTimeout(), 0);
    QVERIFY(settings_->isAlarmRepetitionEnabled());
    QCOMPARE(settings_->getAlarmRepetitionIntervalInSeconds(), 0);
    QCOMPARE(settings_->getPreAlarmDelayInSeconds(), 0);
    QVERIFY(!settings_->areSecurityQuestionsActive());
    QCOMPARE(settings_->getQuorinNumConnectionAttempts(), 2);
    QCOMPARE(settings_->getRodovOzeNumConnectionAttempts(), 2);
    QVERIFY(!settings_->isQuorinConnectionActive());
    QVERIFY(!settings_->isRodovOzeActive());
    QCOMPARE(settings_->getRodovOzeNetworkConfiguration(), RodovOzeNetworkConfiguration(QHostAddress(), 0));
    QCOMPARE(settings_->getSmtpConfiguration(),
             SmtpConfiguration(QString(), 0, SmtpConfiguration::UNKNOWN_CONNECTION, QString(), QString(), QString()));
    const ReportConfiguration report = settings_->getReportConfiguration();
    // The interval and format are compared as integers, so the check does not depend on which
    // named value holds -1.
    QCOMPARE(static_cast<int>(report.getInterval()), -1);
    QCOMPARE(static_cast<int>(report.getFileFormat()), -1);
    QCOMPARE(report.getEnabledChapters(), -1);
    QCOMPARE(report.getHeaderLogoPosition(), 0);
    const BackupScheduleConfiguration backup = settings_->getBackupScheduleConfiguration();
    QVERIFY(!backup.getBackupTime().isValid());
    QCOMPARE(backup.getBackupInterval(), BackupInterval::NO_BACKUP);
    QCOMPARE(settings_->getBackupCleanupSettings(), BackupCleanupSettings(BackupCleanupSettings::ALL, 0));
    QVERIFY(settings_->isAccessControlActive());
    QCOMPARE(settings_->getAllowedNumberOfFailedLogins(), 3);
    // The Quorin port falls back to 22392 even though the "unreadable values" row stores empty
    // text there.
    QCOMPARE(settings_->getQuorinNetworkConfiguration(), QuorinNetworkConfiguration(QHostAddress(), 22392));
}

void tst_SqlSettingsDatabaseConnection::theRowIsMadeOnce()
{
    // A second initialize must not add a row or overwrite one.
    QVERIFY(settings_->initialize());
    QVERIFY(settings_->initialize());
    // Exactly one row with id 1, where NULL text columns come back as null string QVariants.
    QCOMPARE(database_->main().rows(QStringLiteral("SELECT id, event_do_repeat, smtp_server FROM global_settings")),
             (QList<QVariantList>{{1, QVariant(QVariant::String), QVariant(QVariant::String)}}));
}

void tst_SqlSettingsDatabaseConnection::recordsRoundTrip()
{
    const SmtpConfiguration smtp(QStringLiteral("mail.lab.example"), 587, SmtpConfiguration::STARTTLS,
                                 QStringLiteral("alarms"), QStringLiteral("smtp-secret"), QStringLiteral("lab@example"));
    // Each record, including its password, goes in with one statement and must read back equal.
    QVERIFY(settings_->setSmtpConfiguration(smtp));
    QCOMPARE(settings_->getSmtpConfiguration(), smtp);

    // Every field is set to a value other than its default, so a field that is lost in the round
    // trip shows up in the comparison.
    const ReportConfiguration report(ReportInterval::WEEKLY, QLocale::French, FileFormat::XLSX, QStringLiteral("rep"),
                                     QStringLiteral("/reports"), QStringLiteral("/logo.png"), 2,
                                     QStringLiteral("Weekly"), QStringLiteral("/mark.png"), 0x15,
                                     QStringLiteral("DRAFT"));
    QVERIFY(settings_->setReportConfiguration(report));
    QCOMPARE(settings_->getReportConfiguration(), report);

    const BackupScheduleConfiguration backup(QTime(2, 30), BackupInterval::WEEKLY, 3, QStringLiteral("/backup"),
                                             QStringLiteral("backup-secret"));
    QVERIFY(settings_->setBackupScheduleConfiguration(backup));
    QCOMPARE(settings_->getBackupScheduleConfiguration(), backup);

    QVERIFY(settings_->setBackupCleanupSettings(BackupCleanupSettings(BackupCleanupSettings::KEEP_N_DAYS, 14)));
    QCOMPARE(settings_->getBackupCleanupSettings(), BackupCleanupSettings(BackupCleanupSettings::KEEP_N_DAYS, 14));

    // Both an IPv4 and an IPv6 address must round-trip through the stored text.
    const QuorinNetworkConfiguration quorin(QHostAddress(QStringLiteral("10.1.2.3")), 4000);
    QVERIFY(settings_->setQuorinNetworkConfiguration(quorin));
    QCOMPARE(settings_->getQuorinNetworkConfiguration(), quorin);
    const RodovOzeNetworkConfiguration rodovOze(QHostAddress(QStringLiteral("fe80::1")), 5000);
    QVERIFY(settings_->setRodovOzeNetworkConfiguration(rodovOze));
    QCOMPARE(settings_->getRodovOzeNetworkConfiguration(), rodovOze);
}

void tst_SqlSettingsDatabaseConnection::aFailedRecordWriteChangesNothing()
{
    const SmtpConfiguration before(QStringLiteral("a"), 25, SmtpConfiguration::SSL, QStringLiteral("b"),
                                   QStringLiteral("c"), QStringLiteral("d"));
    QVERIFY(settings_->setSmtpConfiguration(before));
    // The trigger fires only on updates that touch smtp_sender. Because the record is one
    // statement, the entire write fails and no other SMTP column changes.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF smtp_sender ON global_settings "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!settings_->setSmtpConfiguration(SmtpConfiguration(QStringLiteral("x"), 1, SmtpConfiguration::UNENCRYPTED,
                                                               QStringLiteral("y"), QStringLiteral("z"),
                                                               QStringLiteral("w"))));
    // The earlier configuration is read back unchanged.
    QCOMPARE(settings_->getSmtpConfiguration(), before);
}

void tst_SqlSettingsDatabaseConnection::singleValuesRoundTrip()
{
    // Every value differs from its default, so a setter that stores nothing is caught by the reads
    // below.
    QVERIFY(settings_->setQuickRecordingNameTemplate(QStringLiteral("QR_%DATE%")));
    QVERIFY(settings_->setQuickRecordingSecondsInterval(15));
    QVERIFY(settings_->setRecordingResumptionOnStartupEnabled(true));
    QVERIFY(settings_->setAccessControlActive(false));
    QVERIFY(settings_->setSecurityQuestionsActive(true));
    QVERIFY(settings_->setPasswordValidityPeriod(90));
    QVERIFY(settings_->setScreenLockTimeout(300));
    QVERIFY(settings_->setAlarmRepetitionEnabled(false));
    QVERIFY(settings_->setAlarmRepetitionIntervalInSeconds(120));
    QVERIFY(settings_->setPreAlarmDelayInSeconds(30));
    QVERIFY(settings_->setAllowedNumberOfFailedLogins(5));
    QVERIFY(settings_->setQuorinNumConnectionAttempts(4));
    QVERIFY(settings_->setQuorinConnectionActive(true));
    QVERIFY(settings_->setRodovOzeNumConnectionAttempts(6));
    QVERIFY(settings_->setRodovOzeActive(true));
    QCOMPARE(settings_->getQuickRecordingNameTemplate(), QStringLiteral("QR_%DATE%"));
    QCOMPARE(settings_->getQuickRecordingSecondsInterval(), 15);
    QVERIFY(settings_->isRecordingResumptionOnStartupEnabled());
    QVERIFY(!settings_->isAccessControlActive());
    QVERIFY(settings_->areSecurityQuestionsActive());
    QCOMPARE(settings_->getPasswordValidityPeriod(), 90);
    QCOMPARE(settings_->getScreenLockTimeout(), 300);
    QVERIFY(!settings_->isAlarmRepetitionEnabled());
    QCOMPARE(settings_->getAlarmRepetitionIntervalInSeconds(), 120);
    QCOMPARE(settings_->getPreAlarmDelayInSeconds(), 30);
    QCOMPARE(settings_->getAllowedNumberOfFailedLogins(), 5);
    QCOMPARE(settings_->getQuorinNumConnectionAttempts(), 4);
    QVERIFY(settings_->isQuorinConnectionActive());
    QCOMPARE(settings_->getRodovOzeNumConnectionAttempts(), 6);
    QVERIFY(settings_->isRodovOzeActive());
}

void tst_SqlSettingsDatabaseConnection::mailRecipients()
{
    QVERIFY(settings_->addMailAddressToRecipients(QStringLiteral("a@lab.example")));
    QVERIFY(settings_->addMailAddressToRecipients(QStringLiteral("b@lab.example")));
    // A second add of the same address answers false, and the list keeps one copy of it.
    QVERIFY(!settings_->addMailAddressToRecipients(QStringLiteral("a@lab.example")));
    QCOMPARE(settings_->getRecipientMailAddresses(),
             (QStringList{QStringLiteral("a@lab.example"), QStringLiteral("b@lab.example")}));
    QVERIFY(settings_->isMailAddressInRecipients(QStringLiteral("b@lab.example")));
    QVERIFY(settings_->deleteMailAddressFromRecipients(QStringLiteral("b@lab.example")));
    QVERIFY(!settings_->isMailAddressInRecipients(QStringLiteral("b@lab.example")));
}

void tst_SqlSettingsDatabaseConnection::noPasswordInAnyLogLine()
{
    // The log collects the messages emitted while this test runs and is searched at the end.
    EventLog log;
    QVERIFY(settings_->setSmtpConfiguration(SmtpConfiguration(QStringLiteral("s"), 25, SmtpConfiguration::SSL,
                                                              QStringLiteral("u"), QStringLiteral("smtp-pw-81f2"),
                                                              QStringLiteral("f"))));
    // This trigger refuses every update of the row, so both writes below fail and log.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON global_settings "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!settings_->setBackupScheduleConfiguration(BackupScheduleConfiguration(
        QTime(1, 0), BackupInterval::DAILY, 0, QStringLiteral("/b"), QStringLiteral("backup-pw-7c3a"))));
    QVERIFY(!settings_->setSmtpConfiguration(SmtpConfiguration(QStringLiteral("s"), 25, SmtpConfiguration::SSL,
                                                               QStringLiteral("u"), QStringLiteral("smtp-pw-99d0"),
                                                               QStringLiteral("f"))));
    // The refused write left the stored password as the one first written.
    QCOMPARE(settings_->getSmtpConfiguration().getPassword(), QStringLiteral("smtp-pw-81f2"));
    // At least one critical line is expected for each of the two failed writes.
    QVERIFY(log.countLevel(QStringLiteral("critical")) >= 2);
    const QString all = log.events().join(QLatin1Char('\n'));
    // No password may appear, including the one that was stored successfully.
    for (const char* secret : {"smtp-pw-81f2", "backup-pw-7c3a", "smtp-pw-99d0"})
        QVERIFY2(!all.contains(QLatin1String(secret)), secret);
}

void tst_SqlSettingsDatabaseConnection::unreadableOrOutOfRangeValuesReadAsDefaults_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<int>("expected");
    // 2^32 + 7 cut to 32 bits is 7; 2^32 + 45 is 45.
    QTest::newRow("failed logins 2^32 + 7") << "max_number_of_allowed_failed_logins = 4294967303" << "failedLogins" << 3;
    // 2^32 cut to 32 bits would be 0, which must also read as the default.
    QTest::newRow("failed logins 2^32") << "max_number_of_allowed_failed_logins = 4294967296" << "failedLogins" << 3;
    QTest::newRow("validity 2^32 + 45") << "password_validity_period = 4294967341" << "validity" << 30;
    // A negative port and one beyond 32 bits both read as port 0.
    QTest::newRow("smtp port below 0") << "smtp_port = -1" << "smtpPort" << 0;
    QTest::newRow("smtp port 2^32 + 25") << "smtp_port = 4294967321" << "smtpPort" << 0;
    QTest::newRow("resume 'garbage'") << "resume_recordings_on_startup = 'garbage'" << "resume" << 0;
    // The text 'true' reads as true, while other text falls back to the getter's default. That
    // default is false for resumption and true for access control.
    QTest::newRow("resume 'true'") << "resume_recordings_on_startup = 'true'" << "resume" << 1;
    QTest::newRow("resume 1") << "resume_recordings_on_startup = 1" << "resume" << 1;
    QTest::newRow("access control 'garbage'") << "access_control_active = 'garbage'" << "accessControl" << 1;
    QTest::newRow("access control 0") << "access_control_active = 0" << "accessControl" << 0;
}

void tst_SqlSettingsDatabaseConnection::unreadableOrOutOfRangeValuesReadAsDefaults()
{
    QFETCH(QString, assignment);
    QFETCH(QString, getter);
    QFETCH(int, expected);
    // Maps each row's getter name to a call whose result is converted to int, so a single column
    // can hold ports and flags as well as counts.
    const QHash<QString, std::function<int(const SqlSettingsDatabaseConnection&)>> getters{
        {QStringLiteral("failedLogins"), [](const auto& s) { return s.getAllowedNumberOfFailedLogins(); }},
        {QStringLiteral("validity"), [](const auto& s) { return s.getPasswordValidityPeriod(); }},
        {QStringLiteral("smtpPort"), [](const auto& s) { return int(s.getSmtpConfiguration().getPort()); }},
        {QStringLiteral("resume"), [](const auto& s) { return int(s.isRecordingResumptionOnStartupEnabled()); }},
        {QStringLiteral("accessControl"), [](const auto& s) { return int(s.isAccessControlActive()); }},
    };
    // The assignment is appended as raw SQL and overwrites only the one column.
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE global_settings SET ") + assignment));
    QCOMPARE(getters.value(getter)(*settings_), expected);
}

void tst_SqlSettingsDatabaseConnection::aSetterWithoutTheRowStoresIt()
{
    // With the row deleted, the setter below has no row to update.
    QVERIFY(database_->main().exec(QStringLiteral("DELETE FROM global_settings")));
    QVERIFY(settings_->setPasswordValidityPeriod(45));
    QCOMPARE(settings_->getPasswordValidityPeriod(), 45);
    // The setter stored a single row, not one per write.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM global_settings")).toInt(), 1);
}

// Every setter: a write that stores nothing (here a trigger skips it) answers false.
void tst_SqlSettingsDatabaseConnection::aSetterThatChangesNoRowFails()
{
    // RAISE(IGNORE) skips each update silently and with no SQL error, so only a check on the rows
    // written can notice that nothing was stored.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER skip BEFORE UPDATE ON global_settings "
                                                  "BEGIN SELECT RAISE(IGNORE); END")));
    SqlSettingsDatabaseConnection& s = *settings_;
    const QList<QPair<const char*, std::function<bool()>>> setters{
        {"name template", [&] { return s.setQuickRecordingNameTemplate(QStringLiteral("x")); }},
        {"interval", [&] { return s.setQuickRecordingSecondsInterval(5); }},
        {"resume", [&] { return s.setRecordingResumptionOnStartupEnabled(true); }},
        {"access control", [&] { return s.setAccessControlActive(false); }},
        {"questions", [&] { return s.setSecurityQuestionsActive(true); }},
        {"validity", [&] { return s.setPasswordValidityPeriod(45); }},
        {"screen lock", [&] { return s.setScreenLockTimeout(9); }},
        {"smtp", [&] { return s.setSmtpConfiguration(SmtpConfiguration()); }},
        {"report", [&] { return s.setReportConfiguration(ReportConfiguration()); }},
        {"repetition", [&] { return s.setAlarmRepetitionEnabled(false); }},
        {"repetition interval", [&] { return s.setAlarmRepetitionIntervalInSeconds(9); }},
        {"pre-alarm", [&] { return s.setPreAlarmDelayInSeconds(9); }},
        {"backup schedule", [&] { return s.setBackupScheduleConfiguration(BackupScheduleConfiguration()); }},
        {"backup cleanup", [&] { return s.setBackupCleanupSettings(BackupCleanupSettings()); }},
        {"failed logins", [&] { return s.setAllowedNumberOfFailedLogins(9); }},
        {"network", [&] { return s.setQuorinNetworkConfiguration(QuorinNetworkConfiguration()); }},
        {"attempts", [&] { return s.setQuorinNumConnectionAttempts(9); }},
        {"active", [&] { return s.setQuorinConnectionActive(true); }},
        {"other network", [&] { return s.setRodovOzeNetworkConfiguration(RodovOzeNetworkConfiguration()); }},
        {"other attempts", [&] { return s.setRodovOzeNumConnectionAttempts(9); }},
        {"other active", [&] { return s.setRodovOzeActive(true); }},
    };
    for (const auto& setter : setters)
        QVERIFY2(!setter.second(), setter.first);
    // The validity period still reads as its default of 30, so no setter stored the value another
    // way.
    QCOMPARE(settings_->getPasswordValidityPeriod(), 30);
}

void tst_SqlSettingsDatabaseConnection::storedNumbersNamingNoValueReadAsFallbacks_data()
{
    QTest::addColumn<QString>("stored");
    // The values cover a negative number, numbers beyond 32 and 64-bit ranges, a number past every
    // enumerator, text and NULL.
    QTest::newRow("-1") << QStringLiteral("-1");
    QTest::newRow("2^31") << QStringLiteral("2147483648");
    QTest::newRow("2^63 - 1") << QStringLiteral("9223372036854775807");
    QTest::newRow("beyond every value") << QStringLiteral("999");
    QTest::newRow("text") << QStringLiteral("'German'");
    QTest::newRow("NULL") << QStringLiteral("NULL");
}

// No stored number is cast into an enumeration that does not hold it; QLocale::Language has no
// fixed underlying type, so that would be undefined behaviour.
void tst_SqlSettingsDatabaseConnection::storedNumbersNamingNoValueReadAsFallbacks()
{
    QFETCH(QString, stored);
    // The same stored value replaces %1 in every enumeration column at once.
    QVERIFY(database_->main().exec(
        QStringLiteral("UPDATE global_settings SET report_creation_interval = %1, report_language = %1, "
                       "report_file_format = %1, smtp_connection_type = %1, backup_interval = %1, "
                       "backup_keep_strategy = %1")
            .arg(stored)));

    const ReportConfiguration report = settings_->getReportConfiguration();
    QCOMPARE(report.getInterval(), ReportInterval::NO_INTERVAL);
    QCOMPARE(report.getLanguage(), QLocale::AnyLanguage);
    QCOMPARE(report.getFileFormat(), FileFormat::UNKNOWN_FORMAT);
    // The rest of the report reads as empty, with 0 and -1 for the logo position and chapters,
    // matching a configuration built from these fallbacks.
    QCOMPARE(report, ReportConfiguration(ReportInterval::NO_INTERVAL, QLocale::AnyLanguage, FileFormat::UNKNOWN_FORMAT,
                                         {}, {}, {}, 0, {}, {}, -1, {}));
    QCOMPARE(settings_->getSmtpConfiguration().getConnectionType(), SmtpConfiguration::UNKNOWN_CONNECTION);
    QCOMPARE(settings_->getBackupScheduleConfiguration().getBackupInterval(), BackupInterval::NO_BACKUP);
    QCOMPARE(settings_->getBackupCleanupSettings().getKeepStrategy(), BackupCleanupSettings::ALL);

    // A configuration with no language chosen goes in and comes back as it is.
    QVERIFY(settings_->setReportConfiguration(ReportConfiguration()));
    QCOMPARE(settings_->getReportConfiguration(), ReportConfiguration());
    // A default configuration holds AnyLanguage, so the round trip above stores and reads that
    // value.
    QCOMPARE(ReportConfiguration().getLanguage(), QLocale::AnyLanguage);
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(tst_SqlSettingsDatabaseConnection)
#include "tst_SqlSettingsDatabaseConnection.moc"
