/*
 * Table-driven checks of the domain types. They cover how ActivityId packs a component number and
 * an activity number into one id, its validity, equality and ordering, and the LAST_VALUE of each
 * activity enum. They also check that meta-enum keys convert to values and back, and the texts for
 * user levels, alarm types and alarm statuses. The static name tables of ChamberOption and
 * ControlSignal are checked last. Each slot ending in _data declares columns and rows, and its
 * partner slot reads one row at a time with QFETCH.
 */
#include "Domain/Types/ActivityId.h"
#include "Domain/Types/Alarm.h"
#include "Domain/Types/BackupCleanupSettings.h"
#include "Domain/Types/ChamberOption.h"
#include "Domain/Types/ControlSignal.h"
#include "Domain/Types/Enumerations.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/UserData.h"

#include <QtTest>

#include <algorithm>

using namespace quorin::domain::types;

// QTest::addColumn and QFETCH need QMetaEnum as a declared metatype, so one column can hold enums
// of different types.
Q_DECLARE_METATYPE(QMetaEnum)

class tst_Activities : public QObject
{
    Q_OBJECT

private slots:
    void activityIds_data();
    void activityIds();
    void guiActivityZeroIsInvalid();
    void sortingGoesByComponentThenActivity();
    void lastValues();
    void keysConvertToTextAndBack_data();
    void keysConvertToTextAndBack();
    void userLevelNames_data();
    void userLevelNames();
    void alarmTexts_data();
    void alarmTexts();
    void alarmStatusFlags_data();
    void alarmStatusFlags();
    void nameTables();
};

void tst_Activities::activityIds_data()
{
    QTest::addColumn<ActivityId>("activity");
    QTest::addColumn<int>("component");
    QTest::addColumn<int>("componentActivity");

    // Each row gives the component number and activity number the id must report. START_PROGRAM,
    // for example, is component 6, activity 41.
    QTest::newRow("start program") << ActivityId(ProgramManagementActivityId::START_PROGRAM) << 6 << 41;
    QTest::newRow("create chamber") << ActivityId(ChamberManagementActivityId::CREATE_CHAMBER) << 1 << 1;
    QTest::newRow("change quick recording config")
        << ActivityId(RecordingManagementActivityId::CHANGE_QUICK_RECORDING_CONFIG) << 2 << 40;
    QTest::newRow("reset via security questions")
        << ActivityId(AccessManagementActivityId::RESET_PASSWORD_VIA_SECURITY_QUESTIONS) << 3 << 22;
    QTest::newRow("move chamber in room") << ActivityId(RoomManagementActivityId::MOVE_CHAMBER_IN_ROOM) << 4 << 4;
    QTest::newRow("view software version")
        << ActivityId(SoftwareUpdateManagementActivityId::VIEW_SOFTWARE_VERSION) << 5 << 3;
    QTest::newRow("restore database") << ActivityId(BackupRestoreManagementActivityId::RESTORE_DATABASE) << 7 << 2;
    QTest::newRow("fetch LE entries") << ActivityId(ProtocolManagementActivityId::FETCH_LE_ENTRIES) << 8 << 2;
    QTest::newRow("choose path") << ActivityId(ReportManagementActivityId::CHOOSE_PATH) << 9 << 1;
    QTest::newRow("remove mail recipient") << ActivityId(SmtpConnectionActivityId::REMOVE_MAIL_RECIPIENT) << 10 << 4;
    QTest::newRow("mute escalation") << ActivityId(AlarmManagementActivityId::MUTE_ALARM_ESCALATION) << 11 << 2;
    QTest::newRow("alarm kit test activation")
        << ActivityId(RodovOzeManagementActivityId::CHANGE_TEST_ACTIVATION) << 12 << 4;
    QTest::newRow("alarm center request chambers")
        << ActivityId(ZadurIvuruzManagementActivityId::REQUEST_CHAMBERS) << 13 << 4;
    // The GUI component is number 255, as the key row for GUI further down also checks.
    QTest::newRow("gui request chambers") << ActivityId(GuiActivityId::REQUEST_QUORIN_CHAMBERS) << 255 << 73;
    // The two-argument constructor must give the same parts as building the id from
    // ProgramManagementActivityId::START_PROGRAM.
    QTest::newRow("from parts") << ActivityId(ComponentId::PROGRAM_MANAGEMENT, 41) << 6 << 41;
}

void tst_Activities::activityIds()
{
    QFETCH(ActivityId, activity);
    QFETCH(int, component);
    QFETCH(int, componentActivity);

    QCOMPARE(int(activity.getComponentId()), component);
    QCOMPARE(int(activity.getComponentActivityId()), componentActivity);
    // The full id packs the component into the high 16 bits: 6 * 65536 + 41 = 393257 for
    // START_PROGRAM.
    QCOMPARE(activity.getId(), quint32(component) * 65536u + quint32(componentActivity));
    QVERIFY(activity.isValid());
}

void tst_Activities::guiActivityZeroIsInvalid()
{
    // 393257 is the packed id of component 6, activity 41.
    QCOMPARE(ActivityId(ProgramManagementActivityId::START_PROGRAM).getId(), 393257u);
    // An id built from CHANGE_ACCESS_CONTROL_ACTIVATION is expected to be invalid, like a default
    // id and one with the INVALID component.
    QVERIFY(!ActivityId(GuiActivityId::CHANGE_ACCESS_CONTROL_ACTIVATION).isValid());
    QVERIFY(!ActivityId().isValid());
    QVERIFY(!ActivityId(ComponentId::INVALID, 3).isValid());
    // Equality covers both parts: CHAMBER_MANAGEMENT with activity 1 equals CREATE_CHAMBER, but
    // not a recording activity, whose component is 2.
    QVERIFY(ActivityId(ComponentId::CHAMBER_MANAGEMENT, 1) == ActivityId(ChamberManagementActivityId::CREATE_CHAMBER));
    QVERIFY(ActivityId(ComponentId::CHAMBER_MANAGEMENT, 1) != ActivityId(RecordingManagementActivityId::CREATE_RECORDING));
}

void tst_Activities::sortingGoesByComponentThenActivity()
{
    QList<ActivityId> activities = {
        ActivityId(GuiActivityId::SET_PASSWORD_VALIDITY_PERIOD),
        ActivityId(RecordingManagementActivityId::CREATE_RECORDING),
        ActivityId(ChamberManagementActivityId::CHANGE_CHAMBER_SIGNAL_DELAY),
        ActivityId(ChamberManagementActivityId::CREATE_CHAMBER),
    };
    // The expected order puts component 1 before 2 before 255, and orders activities by number
    // within component 1, the same order as the packed ids.
    std::sort(activities.begin(), activities.end());
    QCOMPARE(activities, (QList<ActivityId>{
                             ActivityId(ChamberManagementActivityId::CREATE_CHAMBER),
                             ActivityId(ChamberManagementActivityId::CHANGE_CHAMBER_SIGNAL_DELAY),
                             ActivityId(RecordingManagementActivityId::CREATE_RECORDING),
                             ActivityId(GuiActivityId::SET_PASSWORD_VALIDITY_PERIOD),
                         }));
}

void tst_Activities::lastValues()
{
    // Each enum's LAST_VALUE is pinned, so adding or removing an entry in any of them makes this
    // test fail.
    QCOMPARE(int(ChamberManagementActivityId::LAST_VALUE), 21);
    QCOMPARE(int(RecordingManagementActivityId::LAST_VALUE), 41);
    QCOMPARE(int(AccessManagementActivityId::LAST_VALUE), 23);
    QCOMPARE(int(RoomManagementActivityId::LAST_VALUE), 5);
    QCOMPARE(int(SoftwareUpdateManagementActivityId::LAST_VALUE), 4);
    QCOMPARE(int(ProgramManagementActivityId::LAST_VALUE), 51);
    QCOMPARE(int(BackupRestoreManagementActivityId::LAST_VALUE), 3);
    QCOMPARE(int(ProtocolManagementActivityId::LAST_VALUE), 3);
    QCOMPARE(int(ReportManagementActivityId::LAST_VALUE), 3);
    QCOMPARE(int(SmtpConnectionActivityId::LAST_VALUE), 5);
    QCOMPARE(int(AlarmManagementActivityId::LAST_VALUE), 3);
    QCOMPARE(int(RodovOzeManagementActivityId::LAST_VALUE), 5);
    QCOMPARE(int(ZadurIvuruzManagementActivityId::LAST_VALUE), 5);
    QCOMPARE(int(GuiActivityId::LAST_VALUE), 74);
}

void tst_Activities::keysConvertToTextAndBack_data()
{
    // A QMetaEnum column lets one slot check keys of many enum types, including enums nested in
    // ProgramSection and BackupCleanupSettings.
    QTest::addColumn<QMetaEnum>("enumeration");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("component GUI") << QMetaEnum::fromType<ComponentId>() << QByteArray("GUI") << 255;
    QTest::newRow("component alarm center") << QMetaEnum::fromType<ComponentId>()
                                            << QByteArray("ALARM_CENTER_MANAGEMENT") << 13;
    QTest::newRow("program activity") << QMetaEnum::fromType<ProgramManagementActivityId>()
                                      << QByteArray("TRANSFER_PROGRAM_VIA_MODBUS") << 43;
    // The key is compared byte for byte, so its exact spelling is part of what is checked.
    QTest::newRow("chamber activity, spelled so") << QMetaEnum::fromType<ChamberManagementActivityId>()
                                                  << QByteArray("CHECK_ACCESSABILITY_OF_CHAMBER") << 8;
    QTest::newRow("gui activity") << QMetaEnum::fromType<GuiActivityId>()
                                  << QByteArray("CHANGE_ZADURIVURUZ_CONNECTION_ACTIVATION") << 72;
    QTest::newRow("user level") << QMetaEnum::fromType<UserLevel>() << QByteArray("LABORATORY") << 5;
    QTest::newRow("management error") << QMetaEnum::fromType<ZadurIvuruzManagementError>()
                                      << QByteArray("DATABASE_INTERACTION_FAILED") << 3;
    QTest::newRow("transition type") << QMetaEnum::fromType<ProgramSection::TransitionType>() << QByteArray("JUMP")
                                     << 1;
    // The value -1 must also map to its key INVALID and back.
    QTest::newRow("invalid transition") << QMetaEnum::fromType<ProgramSection::TransitionType>()
                                        << QByteArray("INVALID") << -1;
    QTest::newRow("keep strategy") << QMetaEnum::fromType<BackupCleanupSettings::KeepStrategy>()
                                   << QByteArray("KEEP_N_DAYS") << 2;
}

void tst_Activities::keysConvertToTextAndBack()
{
    QFETCH(QMetaEnum, enumeration);
    QFETCH(QByteArray, key);
    QFETCH(int, value);

    // valueToKey gives a null pointer for unknown values, which becomes an empty QByteArray and
    // then fails the comparison.
    QCOMPARE(QByteArray(enumeration.valueToKey(value)), key);
    bool found = false;
    // keyToValue returns -1 when the key is not found, the same number as the INVALID row. So only
    // the found flag shows the lookup succeeded.
    QCOMPARE(enumeration.keyToValue(key.constData(), &found), value);
    QVERIFY(found);
}

void tst_Activities::userLevelNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");

    QTest::newRow("1") << 1 << "Basic";
    QTest::newRow("2") << 2 << "Advanced";
    QTest::newRow("3") << 3 << "Administrator";
    QTest::newRow("4") << 4 << "Service";
    QTest::newRow("5") << 5 << "Laboratory";
    QTest::newRow("6") << 6 << "Superuser";
    // A level outside 1 to 6 must give an empty name, not a wrong entry.
    QTest::newRow("outside the table") << 9 << QString();
}

void tst_Activities::userLevelNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);

    UserData user;
    // The int is cast to UserLevel unchecked, so level 9 reaches getUserLevelName as an
    // out-of-range value.
    user.setUserLevel(UserLevel(level));
    QCOMPARE(user.getUserLevelName(), name);
}

void tst_Activities::alarmTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // Types 1 and 5 share one text, and 9 lies outside the table and gives an empty string.
    QTest::newRow("0") << 0 << "Nicht definiert";
    QTest::newRow("1") << 1 << "Toleranzbandverletzung";
    QTest::newRow("2") << 2 << "Programm-Ereignis";
    QTest::newRow("3") << 3 << "Verbindungs-Alarm";
    QTest::newRow("4") << 4 << "Collective Alarm";
    QTest::newRow("5") << 5 << "Toleranzbandverletzung";
    QTest::newRow("6") << 6 << "ZadurIvuruz Alarm";
    QTest::newRow("7") << 7 << "RodovOze Verbindungs-Alarm";
    // The non-ASCII character is written as UTF-8 bytes and read with fromUtf8, so the source
    // stays plain ASCII.
    QTest::newRow("8") << 8 << QString::fromUtf8("RodovOze Plausibilit\xC3\xA4ts-Alarm");
    QTest::newRow("9") << 9 << QString();
}

void tst_Activities::alarmTexts()
{
    QFETCH(int, type);
    QFETCH(QString, text);

    QCOMPARE(AlarmType::toString(AlarmType::TypeId(type)), text);
    // With no translator installed in this test, the translated text must equal the untranslated
    // one.
    QCOMPARE(AlarmType::toUntranslatedString(AlarmType::TypeId(type)), text);
}

void tst_Activities::alarmStatusFlags_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("preAlarm");
    QTest::addColumn<bool>("acknowledged");

    // Three rows build their text from this word.
    const QString confirmed = QString::fromUtf8("best\xC3\xA4tigt");
    QTest::newRow("0") << 0 << "Status unbekannt" << false << false;
    QTest::newRow("1") << 1 << "Voralarm" << true << false;
    QTest::newRow("2") << 2 << "nicht " + confirmed << false << false;
    QTest::newRow("3") << 3 << confirmed << false << true;
    QTest::newRow("4") << 4 << "Voralarm abgebochen" << true << false;
    // Statuses 5 and 6 share the same text and both flags.
    QTest::newRow("5") << 5 << "Voralarm " + confirmed << true << true;
    QTest::newRow("6") << 6 << "Voralarm " + confirmed << true << true;
    QTest::newRow("7") << 7 << QString() << false << false;
    // Values outside 0 to 6, above or below, give empty text with both flags false.
    QTest::newRow("-1") << -1 << QString() << false << false;
}

void tst_Activities::alarmStatusFlags()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(bool, preAlarm);
    QFETCH(bool, acknowledged);

    Alarm alarm;
    // Both flags come from the status alone: pre-alarm for 1, 4, 5 and 6, and acknowledged for 3,
    // 5 and 6.
    alarm.setStatus(AlarmStatus::StatusId(status));
    QCOMPARE(AlarmStatus::toString(AlarmStatus::StatusId(status)), text);
    QCOMPARE(alarm.isPreAlarm(), preAlarm);
    QCOMPARE(alarm.isAcknowledged(), acknowledged);
}

void tst_Activities::nameTables()
{
    // The option table has 27 names. Index 10 holds a single combined name, not three entries.
    QCOMPARE(ChamberOption::optionNames_.size(), 27);
    QCOMPARE(ChamberOption::optionNames_.first(), QString("TimeProgram"));
    QCOMPARE(ChamberOption::optionNames_.at(10), QString("24V_OK/BatteryVoltage/CO2_EmergencyCooling"));
    QCOMPARE(ChamberOption::optionNames_.last(), QString("LQC"));

    // The size counts every key-value pair, so a key with several names counts once per name.
    QCOMPARE(ControlSignal::controlSignalMap_.size(), 11);
    auto sectionNames = ControlSignal::controlSignalMap_.values(ControlSignal::SECTION_NUMBER);
    // The names are sorted so the comparison does not depend on the order values() returns them
    // in.
    std::sort(sectionNames.begin(), sectionNames.end());
    QCOMPARE(sectionNames,
             (QStringList{"Ctrl_Prog_Act_SectNumber", "Ctrl_Prog_SectNr_ZP1", "Ctrl_Prog_SectNumber"}));
    // HALT_SIGNAL_TOLERANCE maps to exactly one name.
    QCOMPARE(ControlSignal::controlSignalMap_.values(ControlSignal::HALT_SIGNAL_TOLERANCE),
             QStringList{"Ctrl_Prog_HaltSignal_Tolerance"});
}

QTEST_GUILESS_MAIN(tst_Activities)
#include "tst_Activities.moc"
