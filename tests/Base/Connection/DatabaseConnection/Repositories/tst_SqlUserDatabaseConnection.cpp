// Users on a database the layer creates: deleting removes or anonymises everything personal,
// replacing answers is all or nothing, the level mapping never writes back, failed writes of the
// lock-out state are reported, and no secret reaches a log line.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Repositories/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlUserDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

using namespace quorin::tests;
using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

const QByteArray passwordHash = QByteArrayLiteral("PWHASH-7d1e09c4");
const QByteArray passwordSalt = QByteArrayLiteral("PWSALT-55aa0f31");
const QByteArray answerHash = QByteArrayLiteral("ANSWERHASH-b3c2");
const QByteArray answerSalt = QByteArrayLiteral("ANSWERSALT-e901");

// Builds a user that has not been saved yet. It starts with the default UserId, which the
// repository's addUser replaces on success. The password expires 30 days after creation, and
// preferences are attached, so adding the user also writes a preferences row.
UserData newUser(const QString& name, UserLevel level)
{
    // A fixed local date and time, so the creation and expiration times read back in
    // addAndReadBack have exact values to compare.
    const QDateTime created(QDate(2026, 1, 5), QTime(8, 30), Qt::LocalTime);
    return UserData(UserId(), name, name + QStringLiteral("@lab.example"), QStringLiteral("Ada"),
                    QStringLiteral("Lovelace"), passwordHash, passwordSalt, created, created.addDays(30), true, 0, 0,
                    false, level,
                    QSharedPointer<UserPreferences>::create(FileFormat::CSV, QLocale::English, QStringLiteral("HH:mm"),
                                                            QStringLiteral("yyyy-MM-dd"), QLatin1Char('.'),
                                                            Unit::DEGREE_FAHRENHEIT, Unit::RELATIVE_HUMIDITY_RH));
}

} // namespace

// init builds a fresh database and fresh repositories for each test, and cleanup discards them.
// Triggers and rows created by one test therefore never reach the next.
class tst_SqlUserDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. It registers the SQLCipher driver before any database is opened
    // and creates the sample files that every init opens.
    void initTestCase();
    void init();
    void cleanup();

    void addAndReadBack();
    void aUserWhosePreferencesFailIsNotAdded();
    void deleteUser_data();
    void deleteUser();
    void deletingAnUnknownUserChangesNothing();
    void replacingAnswersIsAllOrNothing();
    void theFlagDoesNotDowngradeAStoredLevel_data();
    void theFlagDoesNotDowngradeAStoredLevel();
    void nullCountersReadAsMinusOne();
    void failedLockOutWritesAreReported_data();
    void failedLockOutWritesAreReported();
    void noSecretInAnyLogLine();
    void visibleSignals();
    void showingASignalTwiceLeavesOneRow();
    void recordingConfig();
    void noPreferencesIsNoError();
    void storedValuesOutOfRangeReadAsDefaults_data();
    void storedPreferencesNamingNoValueReadAsDefaults_data();
    void storedPreferencesNamingNoValueReadAsDefaults();
    void storedValuesOutOfRangeReadAsDefaults();
    void aNewIdBeyondIntIsRefused();
    void writesToAMissingUserAreReported_data();
    void writesToAMissingUserAreReported();
    void aLevelThatIsNoLevelIsNotStored();

private:
    // Adds a user built by newUser and returns the id the repository assigned. If adding failed it
    // returns the default UserId, so callers check for an id above zero.
    UserId addUser(const QString& name, UserLevel level = UserLevel::ADMINISTRATOR);

    // Created once in initTestCase and opened again by each init.
    SampleFiles samples_;
    // Replaced in every init. cleanup resets it last, after the repositories that use its
    // connection.
    std::unique_ptr<RepositoryDatabase> database_;
    // Passed to the user repository through setDependencies.
    ConfigurationStandIn configuration_;
    // The user repository receives a raw pointer to this object, so it must be destroyed after
    // users_.
    std::unique_ptr<SqlProtocolDatabaseConnection> protocol_;
    // The repository under test, built with false as its first argument;
    // theFlagDoesNotDowngradeAStoredLevel builds a second one with true.
    std::unique_ptr<SqlUserDatabaseConnection> users_;
};

void tst_SqlUserDatabaseConnection::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    // Lets QSignalSpy store the DatabaseConnectionError argument of the error signal, which
    // errorCodes later reads.
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

void tst_SqlUserDatabaseConnection::init()
{
    database_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(database_->open(samples_));
    // Chamber 1 must exist before any visible-signal row naming chamber 1 can be written.
    QVERIFY(database_->addChamber(1));
    // The protocol repository is set up first because the user repository takes it as a
    // dependency; only users_ gets initialize().
    protocol_ = std::make_unique<SqlProtocolDatabaseConnection>(false, nullptr);
    QVERIFY(protocol_->setDependencies(&database_->connection()));
    users_ = std::make_unique<SqlUserDatabaseConnection>(false, nullptr);
    QVERIFY(users_->setDependencies(&database_->connection(), &configuration_, protocol_.get()));
    QVERIFY(users_->initialize());
}

void tst_SqlUserDatabaseConnection::cleanup()
{
    // Destroys in reverse order of creation: users_ points to protocol_, and both point to the
    // database's connection.
    users_.reset();
    protocol_.reset();
    database_.reset();
}

UserId tst_SqlUserDatabaseConnection::addUser(const QString& name, UserLevel level)
{
    UserData user = newUser(name, level);
    // The repository's addUser takes the object by reference and writes the new id into it, which
    // the return line reads.
    if (!users_->addUser(user))
        return UserId();
    return user.getId();
}

// Round trip of every field addUser writes, plus one security answer, read back by name. The final
// name lookups show that the user is listed.
void tst_SqlUserDatabaseConnection::addAndReadBack()
{
    UserData user = newUser(QStringLiteral("ada"), UserLevel::SERVICE);
    QVERIFY(users_->addUser(user));
    // A successful add writes a positive id into the object that was passed in.
    QVERIFY(user.getId().getId() > 0);
    QVERIFY(users_->setUserSecurityQuestionAnswers(user.getId(), {SecurityQuestionAnswer(4, answerHash, answerSalt)}));

    const QSharedPointer<UserData> read = users_->getUserDataByName(QStringLiteral("ada"));
    QVERIFY(read);
    QCOMPARE(read->getId(), user.getId());
    QCOMPARE(read->getPasswordHash(), passwordHash);
    QCOMPARE(read->getPasswordSalt(), passwordSalt);
    QCOMPARE(read->getPasswordCreationTime(), user.getPasswordCreationTime());
    QCOMPARE(read->getPasswordExpirationTime(), user.getPasswordExpirationTime());
    QCOMPARE(read->getUserLevel(), UserLevel::SERVICE);
    QVERIFY(read->isPasswordTemporary());
    QVERIFY(read->getPreferences());
    QCOMPARE(*read->getPreferences(), *user.getPreferences());
    QCOMPARE(read->getSecurityQuestionAnswers(), QList<SecurityQuestionAnswer>{SecurityQuestionAnswer(4, answerHash, answerSalt)});
    QCOMPARE(users_->getUserName(user.getId()), QStringLiteral("ada"));
    QCOMPARE(users_->getAllUserNames(), QStringList{QStringLiteral("ada")});
}

void tst_SqlUserDatabaseConnection::aUserWhosePreferencesFailIsNotAdded()
{
    // The trigger aborts only the preferences insert. The final count of zero shows that the user
    // row is not kept either, and the id check shows the object got no id.
    QVERIFY(database_->main().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON user_preferences BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    UserData user = newUser(QStringLiteral("ada"), UserLevel::BASIC);
    // Created just before the failing call, so the warning checked below comes from it.
    EventLog log;
    QVERIFY(!users_->addUser(user));
    QCOMPARE(user.getId(), UserId());
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Failed to add user")));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_user")).toInt(), 0);
}

// Each row inserts one reference to the user before deletion, with %1 replaced by his id. rowKept
// says whether his application_user row must survive in anonymised form. Visible-signal rows are
// personal data and do not keep the row; log, alarm and recording references do.
void tst_SqlUserDatabaseConnection::deleteUser_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("rowKept");
    QTest::newRow("nothing refers to him") << QString() << false;
    QTest::newRow("visible-signal rows present")
        << QStringLiteral("INSERT INTO user_has_chamber_signal_visibility_preference VALUES (%1, 1, 7, 1)") << false;
    QTest::newRow("the log refers to him")
        << QStringLiteral("INSERT INTO log_entry (creation_time, event_description, user_id, num_args) "
                          "VALUES ('2026-01-01T00:00:00.000Z', 'Logged in', %1, 0)")
        << true;
    QTest::newRow("an alarm refers to him")
        << QStringLiteral("INSERT INTO application_alarm (alarm_name, user_id) VALUES ('Door open', %1)") << true;
    QTest::newRow("a recording refers to him")
        << QStringLiteral("INSERT INTO recording (recording_name, user_id) VALUES ('Run 1', %1)") << true;
}

void tst_SqlUserDatabaseConnection::deleteUser()
{
    QFETCH(QString, reference);
    QFETCH(bool, rowKept);
    const UserId id = addUser(QStringLiteral("ada"), UserLevel::SERVICE);
    QVERIFY(id.getId() > 0);
    QVERIFY(users_->setUserSecurityQuestionAnswers(id, {SecurityQuestionAnswer(1, answerHash, answerSalt)}));
    QVERIFY(users_->setVisibleChamberSignals({SignalId(3)}, id, ChamberId(1)));
    // Recording 5 exists so that its foreign key accepts the recording config set next.
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO recording (id, recording_name) VALUES (5, 'Run')")));
    QVERIFY(users_->setUserRecordingConfig(id, 5, QStringLiteral("{}")));
    // The "nothing refers to him" row has an empty reference, so no extra insert is made.
    if (!reference.isEmpty())
        QVERIFY(database_->main().exec(reference.arg(id.getId())));

    QVERIFY(users_->deleteUser(id));

    // Everything personal is gone in any case.
    const QString idText = QString::number(id.getId());
    for (const QString& table : {QStringLiteral("user_preferences"), QStringLiteral("user_has_security_question"),
                                 QStringLiteral("user_has_chamber_signal_visibility_preference"),
                                 QStringLiteral("user_recording_config")})
        QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE user_id = %2").arg(table, idText)).toInt(), 0);
    // Columns 1 to 7 hold personal data and must all be invalid after anonymising; column 8,
    // user_level, is kept.
    const QList<QVariantList> row = database_->main().rows(
        QStringLiteral("SELECT is_deleted, login_name, mail_address, first_name, last_name, password_hash, "
                       "password_salt, password_creation_time, user_level FROM application_user WHERE id = %1")
            .arg(idText));
    QCOMPARE(row.size(), rowKept ? 1 : 0);
    if (rowKept) {
        // is_deleted = 1 marks a row that is kept only because something still refers to the user.
        QCOMPARE(row.first().at(0).toInt(), 1);
        for (int column = 1; column <= 7; ++column)
            QVERIFY2(!quorin::base::connection::databaseconnection::sqlhelper::isSqlValueValid(row.first().at(column)),
                     qPrintable(QString::number(column)));
        QCOMPARE(row.first().at(8).toInt(), static_cast<int>(UserLevel::SERVICE));
        // The kept user drops out of the name list, yet a lookup by id still returns his row.
        QVERIFY(users_->getAllUserNames().isEmpty());
        QVERIFY(users_->getUserData(id));
    }
}

// A delete of what is not there succeeds, as in every repository; nobody else is touched.
void tst_SqlUserDatabaseConnection::deletingAnUnknownUserChangesNothing()
{
    const UserId id = addUser(QStringLiteral("ada"));
    // The NATURAL LEFT JOIN puts user and preference columns in one result, so a change to either
    // table shows up in the comparison.
    const QString everything = QStringLiteral("SELECT * FROM application_user NATURAL LEFT JOIN user_preferences");
    const QList<QVariantList> before = database_->main().rows(everything);
    // Only one user exists, so an id 77 above his is certainly unknown.
    QVERIFY(users_->deleteUser(UserId(id.getId() + 77)));
    QCOMPARE(database_->main().rows(everything), before);
}

void tst_SqlUserDatabaseConnection::replacingAnswersIsAllOrNothing()
{
    const UserId id = addUser(QStringLiteral("ada"));
    // Two old answers are stored before the refusing trigger exists.
    const QList<SecurityQuestionAnswer> old{SecurityQuestionAnswer(1, answerHash, answerSalt),
                                            SecurityQuestionAnswer(2, answerHash, answerSalt)};
    QVERIFY(users_->setUserSecurityQuestionAnswers(id, old));
    // The second new answer fails, after the old ones were deleted and the first new one written.
    QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON user_has_security_question "
                                                  "WHEN NEW.question_id = 99 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Question 3 would be inserted first, then question 99 is aborted by the trigger. The call
    // returns false, and reading back gives exactly the old two answers, so the earlier delete and
    // insert did not persist.
    QVERIFY(!users_->setUserSecurityQuestionAnswers(
        id, {SecurityQuestionAnswer(3, "h", "s"), SecurityQuestionAnswer(99, "h", "s")}));
    QCOMPARE(users_->getUserSecurityQuestionAnswers(id), old);
}

// Columns: the level stored in the row, the level the flagged repository reads, the level written
// back through updateUser, and the level stored afterwards. Writing back the level that was read
// leaves stored 2 as 2; writing any other level stores that level, as 2 to 3 and 3 to 1 show.
void tst_SqlUserDatabaseConnection::theFlagDoesNotDowngradeAStoredLevel_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("afterUpdate");
    QTest::newRow("2 read as 1 stays 2") << 2 << 1 << 1 << 2;
    QTest::newRow("1 stays 1") << 1 << 1 << 1 << 1;
    QTest::newRow("2 raised to 3") << 2 << 1 << 3 << 3;
    QTest::newRow("3 lowered to 1") << 3 << 3 << 1 << 1;
}

void tst_SqlUserDatabaseConnection::theFlagDoesNotDowngradeAStoredLevel()
{
    QFETCH(int, stored);
    QFETCH(int, read);
    QFETCH(int, written);
    QFETCH(int, afterUpdate);
    // A raw row with id 5, inserted without the repository and without a preferences row.
    QVERIFY(database_->addUser(5, QStringLiteral("bob"), stored));
    // A second repository on the same connection, built with true as its first argument;
    // initialize is not called on it.
    SqlUserDatabaseConnection flagged(true, nullptr);
    QVERIFY(flagged.setDependencies(&database_->connection(), &configuration_, protocol_.get()));

    const QSharedPointer<UserData> user = flagged.getUserData(UserId(5));
    QVERIFY(user);
    QCOMPARE(static_cast<int>(user->getUserLevel()), read);
    user->setUserLevel(static_cast<UserLevel>(written));
    // The failed login count changes too, showing that the update writes other columns while the
    // level is kept.
    user->setFailedLoginCount(2);
    QSignalSpy errors(&flagged, &SqlUserDatabaseConnection::error);
    flagged.updateUser(*user);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT user_level FROM application_user WHERE id = 5")).toInt(), afterUpdate);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT number_failed_login_attempts FROM application_user WHERE id = 5")).toInt(), 2);
}

void tst_SqlUserDatabaseConnection::nullCountersReadAsMinusOne()
{
    // A raw row whose counter columns are left unset, which the repository reads as -1.
    QVERIFY(database_->addUser(5, QStringLiteral("bob"), 1));
    const QSharedPointer<UserData> user = users_->getUserData(UserId(5));
    QVERIFY(user);
    QCOMPARE(user->getFailedLoginCount(), -1);
    QCOMPARE(user->getFailedSecurityQuestionCount(), -1);
    // And -1 is written back as NULL.
    users_->updateUser(*user);
    QVERIFY(database_->main().value(QStringLiteral("SELECT number_failed_login_attempts IS NULL FROM application_user WHERE id = 5")).toBool());
}

// Each row names one write; the test body picks the call by the string.
void tst_SqlUserDatabaseConnection::failedLockOutWritesAreReported_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("setUserPropertyValue") << QStringLiteral("property");
    QTest::newRow("updateUser") << QStringLiteral("update");
    QTest::newRow("updateUserPreferences") << QStringLiteral("preferences");
    QTest::newRow("showChamberSignal") << QStringLiteral("show");
    QTest::newRow("hideChamberSignal") << QStringLiteral("hide");
}

void tst_SqlUserDatabaseConnection::failedLockOutWritesAreReported()
{
    QFETCH(QString, operation);
    const UserId id = addUser(QStringLiteral("ada"));
    // A row to hide, so that the deletion meets the refusal.
    users_->showChamberSignal(id, ChamberId(1), SignalId(4));
    // Nine triggers, one per table and statement kind, refuse every write to the three tables.
    // Each name includes table and event so no two collide.
    for (const QString& table : {QStringLiteral("application_user"), QStringLiteral("user_preferences"),
                                 QStringLiteral("user_has_chamber_signal_visibility_preference")}) {
        for (const QString& event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")})
            QVERIFY(database_->main().exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN "
                                                          "SELECT RAISE(ABORT, 'refused'); END")
                                               .arg(table, event)));
    }
    EventLog log;
    QSignalSpy errors(users_.get(), &SqlUserDatabaseConnection::error);
    // Read before the write so that updateUser and updateUserPreferences get the current data.
    const QSharedPointer<UserData> user = users_->getUserData(id);
    if (operation == QLatin1String("property"))
        users_->setUserPropertyValue(id, UserProperty::IS_BANNED, true);
    else if (operation == QLatin1String("update"))
        users_->updateUser(*user);
    else if (operation == QLatin1String("preferences"))
        users_->updateUserPreferences(id, *user->getPreferences());
    else if (operation == QLatin1String("show"))
        users_->showChamberSignal(id, ChamberId(1), SignalId(4));
    else
        users_->hideChamberSignal(id, ChamberId(1), SignalId(4));
    // Each refused write must give exactly one EXECUTION_FAILED error and exactly one warning
    // containing "Failed to".
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QCOMPARE(log.countLevel(QStringLiteral("warning")), 1);
    QVERIFY(log.lines(QStringLiteral("warning")).first().contains(QStringLiteral("Failed to")));
}

void tst_SqlUserDatabaseConnection::noSecretInAnyLogLine()
{
    // Created first, so every line from all of the following calls is checked.
    EventLog log;
    // 1. Everything that handles a secret, succeeding and failing.
    const UserId id = addUser(QStringLiteral("ada"));
    QVERIFY(users_->setUserSecurityQuestionAnswers(id, {SecurityQuestionAnswer(1, answerHash, answerSalt)}));
    // Uses the login name of the existing user, so adding it must fail.
    UserData duplicate = newUser(QStringLiteral("ada"), UserLevel::BASIC);
    QVERIFY(!users_->addUser(duplicate));
    // From here on every update of application_user is aborted, so the property write and
    // updateUser below fail.
    QVERIFY(database_->main().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON application_user BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Passes the password hash itself as the value, so a failure message that echoed its value
    // would expose a secret.
    users_->setUserPropertyValue(id, UserProperty::PASSWORD_HASH, passwordHash);
    users_->updateUser(*users_->getUserData(id));
    QVERIFY(database_->main().exec(QStringLiteral(
        "CREATE TRIGGER refuse_answers BEFORE INSERT ON user_has_security_question BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QVERIFY(!users_->setUserSecurityQuestionAnswers(id, {SecurityQuestionAnswer(2, answerHash, answerSalt)}));
    QVERIFY(!users_->deleteUser(id));

    // 2. Failures were logged, and none of the lines holds a secret in any spelling.
    QVERIFY(log.countLevel(QStringLiteral("warning")) >= 3);
    const QString all = log.events().join(QLatin1Char('\n'));
    // Each secret is searched raw, as hex and as Base64, without regard to case. The failing
    // spelling is printed as the message.
    for (const QByteArray& secret : {passwordHash, passwordSalt, answerHash, answerSalt}) {
        for (const QByteArray& spelling : {secret, secret.toHex(), secret.toBase64()})
            QVERIFY2(!all.contains(QString::fromLatin1(spelling), Qt::CaseInsensitive), spelling.constData());
    }
}

void tst_SqlUserDatabaseConnection::visibleSignals()
{
    const UserId id = addUser(QStringLiteral("ada"));
    // The second call replaces the first: signal 5 is dropped and signal 4 is added. The order of
    // the given list becomes positions 1 to 3, which the read returns.
    QVERIFY(users_->setVisibleChamberSignals({SignalId(9), SignalId(2), SignalId(5)}, id, ChamberId(1)));
    QVERIFY(users_->setVisibleChamberSignals({SignalId(4), SignalId(9), SignalId(2)}, id, ChamberId(1)));
    const QList<ChamberSignal> visible = users_->getVisibleChamberSignals(id, ChamberId(1));
    QStringList names;
    for (const ChamberSignal& signal : visible)
        names.append(signal.getName());
    QCOMPARE(names, (QStringList{QStringLiteral("Signal 4"), QStringLiteral("Signal 9"), QStringLiteral("Signal 2")}));
    // Stored positions start at 1 and follow the list order, not the signal ids.
    QCOMPARE(database_->main().rows(QStringLiteral("SELECT signal_id, position FROM user_has_chamber_signal_visibility_preference ORDER BY position")),
             (QList<QVariantList>{{4, 1}, {9, 2}, {2, 3}}));
}

void tst_SqlUserDatabaseConnection::showingASignalTwiceLeavesOneRow()
{
    const UserId id = addUser(QStringLiteral("ada"));
    // Showing an already visible signal must neither emit an error nor add a second row.
    QSignalSpy errors(users_.get(), &SqlUserDatabaseConnection::error);
    users_->showChamberSignal(id, ChamberId(1), SignalId(4));
    users_->showChamberSignal(id, ChamberId(1), SignalId(4));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(users_->getVisibleChamberSignalIds(id, ChamberId(1), false), QList<SignalId>{SignalId(4)});
    users_->hideChamberSignal(id, ChamberId(1), SignalId(4));
    QVERIFY(users_->getVisibleChamberSignalIds(id, ChamberId(1), false).isEmpty());
}

void tst_SqlUserDatabaseConnection::recordingConfig()
{
    const UserId id = addUser(QStringLiteral("ada"));
    QVERIFY(database_->main().exec(QStringLiteral("INSERT INTO recording (id, recording_name) VALUES (5, 'Run')")));
    QVERIFY(users_->setUserRecordingConfig(id, 5, QStringLiteral("first")));
    // A second config for the same recording replaces the first; the map is keyed by recording id.
    QVERIFY(users_->setUserRecordingConfig(id, 5, QStringLiteral("second")));
    QCOMPARE(users_->getUserRecordingConfig(id), (QMap<int, QString>{{5, QStringLiteral("second")}}));
    // The real result: a recording that does not exist is refused by its foreign key.
    QVERIFY(!users_->setUserRecordingConfig(id, 6, QStringLiteral("none")));
    QCOMPARE(users_->getUserRecordingConfig(id).size(), 1);
}

void tst_SqlUserDatabaseConnection::noPreferencesIsNoError()
{
    // A user with no preferences row: reading them returns null and emits no error.
    QVERIFY(database_->addUser(5, QStringLiteral("bob"), 1));
    QSignalSpy errors(users_.get(), &SqlUserDatabaseConnection::error);
    QVERIFY(!users_->getUserPreferences(UserId(5)));
    QCOMPARE(errors.count(), 0);
}

// A 64-bit value cut to 32 bits is another value: 2^32 would be level 0 or no failed login.
void tst_SqlUserDatabaseConnection::storedValuesOutOfRangeReadAsDefaults_data()
{
    // Each row sets one column of the user row. 4294967296 is 2^32 and 4294967299 is 2^32 + 3,
    // which cut to 32 bits would read as 0 and 3. Level 42 is no enumerator. Bad levels read as
    // BASIC; a bad failed-login count reads as -1, as NULL does, and the level stays the
    // ADMINISTRATOR default of addUser.
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("failedLogins");
    QTest::newRow("level 2^32") << "user_level = 4294967296" << int(UserLevel::BASIC) << 0;
    QTest::newRow("level 2^32 + 3") << "user_level = 4294967299" << int(UserLevel::BASIC) << 0;
    QTest::newRow("level 42, no level") << "user_level = 42" << int(UserLevel::BASIC) << 0;
    QTest::newRow("failed logins 2^32") << "number_failed_login_attempts = 4294967296" << int(UserLevel::ADMINISTRATOR)
                                        << -1;
}

void tst_SqlUserDatabaseConnection::storedValuesOutOfRangeReadAsDefaults()
{
    QFETCH(QString, assignment);
    QFETCH(int, level);
    QFETCH(int, failedLogins);
    const UserId id = addUser(QStringLiteral("ada"));
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE application_user SET %1").arg(assignment)));
    EventLog log;
    const QSharedPointer<UserData> user = users_->getUserData(id);
    QVERIFY(user);
    QCOMPARE(static_cast<int>(user->getUserLevel()), level);
    QCOMPARE(user->getFailedLoginCount(), failedLogins);
    // Each value read as a default also logs at least one warning.
    QVERIFY(log.countLevel(QStringLiteral("warning")) >= 1);
}

void tst_SqlUserDatabaseConnection::storedPreferencesNamingNoValueReadAsDefaults_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("fileFormat");
    // When only the language is bad, the stored CSV format is read unchanged.
    const int stored = int(FileFormat::CSV);
    // A bad language reads as German. A bad format reads as PDF while the stored French language
    // is kept. 2147483648 is 2^31, one past the int maximum.
    QTest::newRow("language -1") << "localization = -1" << int(QLocale::German) << stored;
    QTest::newRow("language 2^31") << "localization = 2147483648" << int(QLocale::German) << stored;
    QTest::newRow("language beyond every value") << "localization = 999" << int(QLocale::German) << stored;
    QTest::newRow("language as text") << "localization = 'French'" << int(QLocale::German) << stored;
    QTest::newRow("format 2^31") << "default_file_format = 2147483648" << int(QLocale::French) << int(FileFormat::PDF);
    QTest::newRow("format as text") << "default_file_format = 'csv'" << int(QLocale::French) << int(FileFormat::PDF);
}

// QLocale::Language has no fixed underlying type: a number it does not hold must never be cast.
void tst_SqlUserDatabaseConnection::storedPreferencesNamingNoValueReadAsDefaults()
{
    QFETCH(QString, assignment);
    QFETCH(int, language);
    QFETCH(int, fileFormat);
    const UserId id = addUser(QStringLiteral("ada"));
    // Known starting values, French and CSV, so that a value read as a default can be told apart
    // from a stored one.
    QVERIFY(database_->main().exec(
        QStringLiteral("UPDATE user_preferences SET localization = %1, default_file_format = %2 WHERE user_id = %3")
            .arg(int(QLocale::French))
            .arg(int(FileFormat::CSV))
            .arg(id.getId())));
    // Then overwrites one of the two columns with the row's value.
    QVERIFY(database_->main().exec(QStringLiteral("UPDATE user_preferences SET %1").arg(assignment)));
    const QSharedPointer<UserPreferences> preferences = users_->getUserPreferences(id);
    QVERIFY(preferences);
    QCOMPARE(int(preferences->getLanguage()), language);
    QCOMPARE(int(preferences->getDefaultFileFormat()), fileFormat);
}

void tst_SqlUserDatabaseConnection::aNewIdBeyondIntIsRefused()
{
    // A user at 2147483647, the int maximum, so the next id would be 2^31, which does not fit in
    // an int.
    QVERIFY(database_->addUser(2147483647, QStringLiteral("last"), 1));
    // Without preferences: their row for the cut id would be refused by its key and hide the fault.
    UserData user = newUser(QStringLiteral("ada"), UserLevel::BASIC);
    user.setPreferences({});
    EventLog log;
    // Refused without side effects: the object gets no id, only the raw row remains, and a warning
    // is logged.
    QVERIFY(!users_->addUser(user));
    QCOMPARE(user.getId(), UserId());
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_user")).toInt(), 1);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM user_preferences")).toInt(), 0);
    QVERIFY(log.countLevel(QStringLiteral("warning")) >= 1);
}

void tst_SqlUserDatabaseConnection::writesToAMissingUserAreReported_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("setUserPropertyValue") << QStringLiteral("property");
    QTest::newRow("updateUser") << QStringLiteral("update");
}

// An UPDATE that meets no row stored nothing: that is reported, as a refused write is.
void tst_SqlUserDatabaseConnection::writesToAMissingUserAreReported()
{
    QFETCH(QString, operation);
    UserData user = newUser(QStringLiteral("ghost"), UserLevel::BASIC);
    // Id 77 has no row, since this test stores no user at all.
    user.setId(UserId(77));
    QSignalSpy errors(users_.get(), &SqlUserDatabaseConnection::error);
    if (operation == QLatin1String("property"))
        users_->setUserPropertyValue(UserId(77), UserProperty::IS_BANNED, true);
    else
        users_->updateUser(user);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    // Neither call inserts a user or preference row as a side effect.
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_user")).toInt(), 0);
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM user_preferences")).toInt(), 0);
}

void tst_SqlUserDatabaseConnection::aLevelThatIsNoLevelIsNotStored()
{
    // 42 is not a UserLevel enumerator, so adding this user must store nothing.
    UserData user = newUser(QStringLiteral("ada"), static_cast<UserLevel>(42));
    QVERIFY(!users_->addUser(user));
    QCOMPARE(database_->main().value(QStringLiteral("SELECT COUNT(*) FROM application_user")).toInt(), 0);

    const UserId id = addUser(QStringLiteral("grace"), UserLevel::SERVICE);
    UserData changed = *users_->getUserData(id);
    changed.setUserLevel(static_cast<UserLevel>(42));
    QSignalSpy errors(users_.get(), &SqlUserDatabaseConnection::error);
    // The update with level 42 must emit EXECUTION_FAILED and leave the stored SERVICE level in
    // place.
    users_->updateUser(changed);
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::EXECUTION_FAILED}));
    QCOMPARE(users_->getUserData(id)->getUserLevel(), UserLevel::SERVICE);
}

// Runs the tests with QCoreApplication. The moc include is needed because the Q_OBJECT class is
// defined in this file.
QTEST_GUILESS_MAIN(tst_SqlUserDatabaseConnection)
#include "tst_SqlUserDatabaseConnection.moc"
