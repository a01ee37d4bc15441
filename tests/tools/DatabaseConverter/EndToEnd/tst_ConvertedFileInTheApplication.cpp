// Every old schema version, converted by the built converter and then opened as the application
// opens it: the facade initialises without an error, every area reads what the sample holds, and
// what the application writes next reads back.

#include "ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/UserPreferences.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

constexpr int sampleRecordsets = 30;
constexpr int sampleRecordings = 3;

// Every log line of the run, so that no secret is found in one.
QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler previousHandler = nullptr;

void keepLogLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logLines().append(message);
    // Debug lines are kept for the secret check but not shown.
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}

QByteArray digest(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512);
}

// The secrets the sample stores, in every form a log line could show them.
QStringList sampleSecrets()
{
    QStringList secrets{QStringLiteral("smtp-secret"), QStringLiteral("backup-secret"), QStringLiteral("new-user-hash")};
    for (const char* login : {"admin", "operator", "guest"}) {
        const QByteArray hash = digest(QLatin1String(login) + QStringLiteral("#password"));
        secrets << QString::fromLatin1(hash.toHex()) << QString::fromLatin1(hash.toBase64());
    }
    return secrets;
}

} // namespace

class tst_ConvertedFileInTheApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void convertedFileOpensInTheApplication_data();
    void convertedFileOpensInTheApplication();

private:
    void readsTheSample(DatabaseConnection& facade);
    void writesAndReadsBack(DatabaseConnection& facade);
};

void tst_ConvertedFileInTheApplication::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    // Every line of the layer, debug included, is searched for secrets.
    QLoggingCategory::setFilterRules(QStringLiteral("quorin.*=true"));
    previousHandler = qInstallMessageHandler(keepLogLine);
}

void tst_ConvertedFileInTheApplication::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void tst_ConvertedFileInTheApplication::convertedFileOpensInTheApplication_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("generatorOptions");
    for (int version = 0; version <= 18; ++version)
        QTest::addRow("version %d", version) << version << QStringList();
    QTest::newRow("version 0, old cipher format") << 0 << QStringList{QStringLiteral("--sqlcipher3")};
}

void tst_ConvertedFileInTheApplication::convertedFileOpensInTheApplication()
{
    QFETCH(int, version);
    QFETCH(QStringList, generatorOptions);
    QTemporaryDir directory;
    const QString sample = directory.filePath(QStringLiteral("sample.db"));
    const QString config = directory.filePath(QStringLiteral("config.db"));
    const QString converted = directory.filePath(QStringLiteral("converted.db"));

    // 1. A small sample of the version, converted by the built converter.
    QVERIFY(generateSample(sample, config, version, sampleRecordsets,
                           generatorOptions + QStringList{QStringLiteral("--recordings"), QString::number(sampleRecordings)}));
    const ToolRun conversion = runConverter({sample, config, QStringLiteral("-o"), converted});
    QVERIFY2(conversion.exitCode == 0, conversion.standardOutput + conversion.standardError);

    // 2. Opened as the application opens it.
    logLines().clear();
    const QString connectionName = QStringLiteral("application_%1").arg(QTest::currentDataTag());
    SqliteConnection main(connectionName + QStringLiteral("_main"), nullptr);
    SqliteConnection configuration(connectionName + QStringLiteral("_config"), nullptr);
    QVERIFY(main.openDatabase(converted, {}, {}, databasePassphrase()));
    QVERIFY(configuration.openDatabase(config, {}, {}, databasePassphrase()));
    DatabaseConnection facade(false, nullptr);
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    QVERIFY(facade.setDependencies(&main, &configuration));
    QVERIFY(facade.initialize());
    QVERIFY(!facade.isDatabaseVersionWrong());

    // 3. Every area reads the sample; 4. what the application writes reads back.
    readsTheSample(facade);
    if (QTest::currentTestFailed())
        return;
    writesAndReadsBack(facade);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(errors.count(), 0);
    for (const QString& secret : sampleSecrets())
        for (const QString& line : logLines())
            QVERIFY2(!line.contains(secret), qPrintable(line));
}

void tst_ConvertedFileInTheApplication::readsTheSample(DatabaseConnection& facade)
{
    // Chambers: addresses, protocol (up to version 10, the conversion connects a Modbus TCP type
    // hung on a converter directly; later files hold it so already), serial chambers with a port
    // and no address, room positions and the plan's rooms.
    const QList<QSharedPointer<ChamberData>> chambers = facade.getAllChamberData(true);
    QCOMPARE(chambers.size(), 8);
    QCOMPARE(chambers.at(0)->getName(), QStringLiteral("Climate chamber 1"));
    QCOMPARE(chambers.at(0)->getAddress(), QHostAddress(QStringLiteral("192.168.10.101")));
    QCOMPARE(chambers.at(0)->getMacAddress(), MacAddress("00:16:3e:00:00:01"));
    QCOMPARE(chambers.at(0)->getProtocol(), ChamberProtocol::MODBUS_TCP);
    QCOMPARE(chambers.at(2)->getProtocol(), ChamberProtocol::MODBUS_RTU);
    QCOMPARE(chambers.at(2)->getSerialPortName(), QStringLiteral("5"));
    QVERIFY(chambers.at(2)->getAddress().isNull());
    QCOMPARE(chambers.at(0)->getRoomPosition(), RoomPosition(RoomId(1), QPointF(10.5, 20.0)));
    QCOMPARE(chambers.at(3)->getRoomPosition(), RoomPosition(RoomId(2), QPointF(30.25, 8.5)));
    QCOMPARE(facade.getAllRooms().size(), 2);
    QCOMPARE(facade.getChambersInRoom(RoomId(2)), (QList<ChamberId>{ChamberId(3), ChamberId(4)}));

    // Tolerance ranges mean what the layer reads: the default range of the temperature set point
    // and chamber 1's latest range are relative (round 50, 2 and 2 accept 48 to 52; 1.5 and 1.5
    // accept 48.5 to 51.5); chamber 2's humidity range is absolute, in the signal's unit.
    const UnitValue setPoint(Unit::DEGREE_CELSIUS, 50.0);
    const auto celsius = [](double value) { return UnitValue(Unit::DEGREE_CELSIUS, value); };
    const ToleranceRange byDefault =
        facade.getDefaultToleranceRange(ChamberTypeId(1), SignalId(2), true).getToleranceRange();
    QCOMPARE(byDefault.computeViolation(celsius(48.0), setPoint), ToleranceRange::NO_VIOLATION);
    QCOMPARE(byDefault.computeViolation(celsius(52.0), setPoint), ToleranceRange::NO_VIOLATION);
    QCOMPARE(byDefault.computeViolation(celsius(45.0), setPoint), ToleranceRange::BELOW_RANGE);
    const QDateTime later(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC);
    const ToleranceRange ofChamber = facade.getToleranceRange(later, ChamberId(1), SignalId(1));
    QCOMPARE(ofChamber.getType(), ToleranceRange::RELATIVE_RANGE);
    QCOMPARE(ofChamber.computeViolation(celsius(51.5), setPoint), ToleranceRange::NO_VIOLATION);
    QCOMPARE(ofChamber.computeViolation(celsius(48.0), setPoint), ToleranceRange::BELOW_RANGE);
    QCOMPARE(facade.getToleranceRange(later, ChamberId(2), SignalId(3)),
             ToleranceRange(ToleranceRange::ABSOLUTE_RANGE, UnitValue(Unit::RELATIVE_HUMIDITY_RH, 30.0),
                            UnitValue(Unit::RELATIVE_HUMIDITY_RH, 70.0)));

    // Recordings: the stored count of the first one is mended, the signals are mapped.
    const QList<QSharedPointer<RecordingData>> recordings = facade.getAllRecordingData();
    QCOMPARE(recordings.size(), sampleRecordings);
    for (const QSharedPointer<RecordingData>& recording : recordings) {
        QCOMPARE(recording->getNumberOfRecordsets(), qint64(sampleRecordsets / sampleRecordings));
        QCOMPARE(facade.getRecordsetLenght(recording->getId()), qint64(sampleRecordsets / sampleRecordings));
        // Every recording records at least the six configured signals.
        QCOMPARE(recording->getRecordedSignals().size(), 6);
    }
    QCOMPARE(recordings.at(0)->getName(), QStringLiteral("Recording 1"));
    QVERIFY(recordings.at(2)->isActive());

    // Record sets of the first recording: analogue signal n wanders round 10 n in the signal's
    // unit; the digital one reads as a switch.
    const RecordingId first = recordings.at(0)->getId();
    QMap<SignalId, ChamberSignal> recorded;
    for (const ChamberSignal& signal : facade.getRecordingSignals(first))
        recorded.insert(signal.getId(), signal);
    QCOMPARE(recorded.keys(), (QList<SignalId>{SignalId(1), SignalId(2), SignalId(3), SignalId(4), SignalId(5), SignalId(6)}));
    const QList<Recordset> recordsets = facade.getRecordsets(first, 0, sampleRecordsets, sampleRecordsets);
    QCOMPARE(recordsets.size(), sampleRecordsets / sampleRecordings);
    int analogueValues = 0;
    for (const Recordset& recordset : recordsets) {
        for (const SignalValuePair& pair : recordset.getValues()) {
            const ChamberSignal signal = recorded.value(pair.getSignalId());
            if (pair.getValue().getValue().isNull())
                continue;
            if (signal.isDigitalSignal()) {
                QCOMPARE(int(pair.getUnitId()), int(Unit::BOOLEAN));
                continue;
            }
            QCOMPARE(int(pair.getUnitId()), int(signal.getUnit()));
            const double value = pair.getValue().getValue().toDouble();
            QVERIFY2(qAbs(value - 10.0 * signal.getId().getId()) <= 2.0,
                     qPrintable(QStringLiteral("%1: %2").arg(signal.getName()).arg(value)));
            ++analogueValues;
        }
    }
    // Five analogue signals per record set, of which hardly one in a hundred misses a sample.
    QVERIFY(analogueValues >= recordsets.size() * 5 - 3);
    // The sample's first comment sits on the first record set.
    QCOMPARE(facade.getRecordsetComment(recordsets.at(0).getId()).getText(), QStringLiteral("Door opened for sample check"));

    // Users: the deleted one is gone, preferences come with the others.
    QCOMPARE(facade.getAllUserNames(),
             (QStringList{QStringLiteral("admin"), QStringLiteral("operator"), QStringLiteral("guest")}));
    const QSharedPointer<UserData> operatorUser = facade.getUserDataByName(QStringLiteral("operator"));
    QVERIFY(operatorUser);
    QCOMPARE(operatorUser->getMailAddress(), QStringLiteral("operator@example.org"));
    QVERIFY(facade.getUserPreferences(operatorUser->getId()));

    // Settings carried over.
    QCOMPARE(facade.getQuickRecordingNameTemplate(), QStringLiteral("Quick %1"));
    QCOMPARE(facade.getSmtpConfiguration().getServer(), QStringLiteral("smtp.example.org"));

    // Alarms, each named with its chamber.
    const QList<Alarm> alarms = facade.getAllAlarms();
    QCOMPARE(alarms.size(), 12);
    for (const Alarm& alarm : alarms)
        QCOMPARE(alarm.getChamberName(), QStringLiteral("Climate chamber %1").arg(alarm.getChamberId().getId()));

    // Programs.
    const QList<ProgramData> programs = facade.getAllPrograms();
    QCOMPARE(programs.size(), 3);
    QCOMPARE(programs.at(0).getName(), QStringLiteral("Temperature cycle"));

    // The system log.
    QCOMPARE(facade.getProtocolEntries(TimeSpan(), static_cast<UserLevel>(0)).size(), 5);
}

void tst_ConvertedFileInTheApplication::writesAndReadsBack(DatabaseConnection& facade)
{
    const QDateTime start(QDate(2026, 4, 1), QTime(9, 0), Qt::UTC);

    // 1. A recording of temperature and humidity on chamber 2, with three record sets.
    const QMap<int, ChamberSignal> signalsOfRecording = facade.getChamberSignals(QList<SignalId>{SignalId(1), SignalId(3)});
    QCOMPARE(signalsOfRecording.size(), 2);
    RecordingData recording(RecordingId(), QStringLiteral("After conversion"), ChamberId(2), UserId(1), 60, start,
                            QDateTime(), true, false, QString(), QString(), 0, signalsOfRecording, {}, true, 0);
    QVERIFY(facade.addRecording(recording));
    for (int minute = 0; minute < 3; ++minute) {
        Recordset recordset(RecordsetId(), recording.getId(), start.addSecs(60 * minute),
                            {SignalValuePair(signalsOfRecording.value(1), QVariant(21.5 + minute)),
                             SignalValuePair(signalsOfRecording.value(3), QVariant(45.0 - minute))},
                            false, {}, RecordsetAlarm::NO_ALARM, QString(), ChamberOperationMode::UNKNOWN_MODE);
        QVERIFY(facade.addRecordset(recordset));
    }
    QCOMPARE(facade.getRecordsetLenght(recording.getId()), 3LL);
    const QList<Recordset> latest = facade.getLatestNRecordsets(recording.getId(), 1, QDateTime());
    QCOMPARE(latest.size(), 1);
    QCOMPARE(latest.first().getRecordTime(), start.addSecs(120));
    QMap<SignalId, double> latestValues;
    for (const SignalValuePair& pair : latest.first().getValues())
        latestValues.insert(pair.getSignalId(), pair.getValue().getValue().toDouble());
    QCOMPARE(latestValues, (QMap<SignalId, double>{{SignalId(1), 23.5}, {SignalId(3), 43.0}}));
    QCOMPARE(facade.getRecordingData(recording.getId())->getName(), QStringLiteral("After conversion"));

    // 2. A user with preferences; the hash stays out of every log line (checked by the caller).
    UserData user(UserId(), QStringLiteral("newcomer"), QStringLiteral("newcomer@example.org"), QStringLiteral("Nina"),
                  QStringLiteral("Neu"), QByteArrayLiteral("new-user-hash"), QByteArrayLiteral("new-user-salt"), start,
                  start.addDays(30), true, 0, 0, false, UserLevel::ADVANCED,
                  QSharedPointer<UserPreferences>::create(FileFormat::CSV, QLocale::German, QStringLiteral("HH:mm"),
                                                          QStringLiteral("dd.MM.yyyy"), QLatin1Char(','),
                                                          Unit::DEGREE_CELSIUS, Unit::RELATIVE_HUMIDITY_RH));
    QVERIFY(facade.addUser(user));
    const QSharedPointer<UserData> storedUser = facade.getUserDataByName(QStringLiteral("newcomer"));
    QVERIFY(storedUser);
    QCOMPARE(storedUser->getId(), user.getId());
    QCOMPARE(facade.getUserPreferences(user.getId())->getDateFormat(), QStringLiteral("dd.MM.yyyy"));

    // 3. An alarm on chamber 2 beside the sample's two, named with the chamber in the full list.
    Alarm alarm(AlarmId(), start, AlarmType::TOLERANCE_VIOLATION, true, AlarmStatus::UNKNOWN_STATUS, user.getId(),
                QStringLiteral("Limit alarm"), ShortDescription(QStringLiteral("%1 out of range"), {QStringLiteral("Temperature")}),
                QStringLiteral("Temperature out of range"), ChamberId(2), QString(), {SignalId(1)}, {});
    QVERIFY(facade.addAlarm(alarm));
    QCOMPARE(facade.countAlarms(ChamberId(2)), 3);
    const QList<Alarm> allAlarms = facade.getAllAlarms();
    const auto storedAlarm = std::find_if(allAlarms.cbegin(), allAlarms.cend(),
                                          [&](const Alarm& each) { return each.getId() == alarm.getId(); });
    QVERIFY(storedAlarm != allAlarms.cend());
    QCOMPARE(storedAlarm->getChamberName(), QStringLiteral("Climate chamber 2"));
    QCOMPARE(storedAlarm->getSignalIds(), QList<SignalId>{SignalId(1)});

    // 4. A step of the sample's first program: a ramp to 40 degrees in an hour.
    const ProgramId program = facade.getAllPrograms().first().getId();
    ProgramStep step(ProgramStepId(), program, 0,
                     ProgramSection(ProgramSectionId(), {SignalValuePair(SignalId(2), 40.0f, Unit::DEGREE_CELSIUS)}, 3600,
                                    ProgramSection::RAMP, false, ProgramSectionEvent(QString())));
    QVERIFY(facade.addProgramStep(step));
    const QList<ProgramStep> steps = facade.getProgramSteps(program);
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().getSection().getDurationInSeconds(), 3600);
    const QList<SignalValuePair> setPoints = steps.first().getSection().getSetPoints();
    QCOMPARE(setPoints.size(), 1);
    QCOMPARE(setPoints.first().getSignalId(), SignalId(2));
    QCOMPARE(setPoints.first().getValue().getValue().toDouble(), 40.0);

    // 5. A log entry by the new user.
    facade.addProtocolEntry(ProtocolEntry(start, QStringLiteral("Recording started"), {}, user.getId(), QString()));
    const QList<ProtocolEntry> entries = facade.getProtocolEntries(TimeSpan(), user.getId());
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().getCreationTime(), start);
    QCOMPARE(entries.first().getRawDescription(), QStringLiteral("Recording started"));
}

QTEST_GUILESS_MAIN(tst_ConvertedFileInTheApplication)
#include "tst_ConvertedFileInTheApplication.moc"
