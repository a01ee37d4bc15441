// Every write of the repositories under I/O faults injected below SQLCipher, the way SQLite tests
// itself: each run fails the n-th read, write, sync, truncate or delete, for every n the write
// makes. Afterwards the file holds the state before or the state after, the call reported failure
// unless it holds the state after, and the next open passes the integrity check.
//
// QUORIN_FAULT_MODES=single,full,lasting selects the kinds of fault (all three by default).

#include "DatabaseContent.h"
#include "DatabaseTestSupport.h"
#include "FaultInjectionVfs.h"
#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/RecordingData.h"
#include "Domain/Types/Room.h"

#include <QtTest>

#include <functional>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;
using namespace quorin::tests;

namespace {

using Write = std::function<bool(DatabaseConnection&)>;

// A raw key: SQLCipher takes it as it is instead of deriving one from a passphrase, which would
// cost more than the rest of a run.
const QString rawKey = QStringLiteral("x'0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0'");

// Counts summed over all data rows and printed by cleanupTestCase. The verdict itself comes from
// each row's own QVERIFY2.
struct Totals
{
    int operations = 0;
    int faultPoints = 0;
    int partialStates = 0;
    int failuresReportedAsSuccess = 0;
    int damagedFiles = 0;
};

// A function-local static, so that the counts persist across every data row of the test.
Totals& totals()
{
    static Totals all;
    return all;
}

// Maps each row name to a write against the rows that initTestCase inserted. Each write has to
// change the content, because a write that changes nothing leaves the state before and the state
// after indistinguishable.
QMap<QString, Write> writes()
{
    const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    QMap<QString, Write> all;
    all.insert(QStringLiteral("settings: addMailAddressToRecipients"), [](DatabaseConnection& facade) {
        return facade.addMailAddressToRecipients(QStringLiteral("ops@example.org"));
    });
    all.insert(QStringLiteral("settings: setRodovOzeActive"),
               [](DatabaseConnection& facade) { return facade.setRodovOzeActive(true); });
    all.insert(QStringLiteral("recording: addRecording"), [start](DatabaseConnection& facade) {
        QMap<int, ChamberSignal> recorded;
        for (const int id : {1, 2, 3})
            recorded.insert(id, chamberSignal(id));
        // The recording stores signals 1 to 3.
        RecordingData added(RecordingId(), QStringLiteral("Run"), ChamberId(1), UserId(1), 10, start, start.addSecs(3600),
                            true, false, QStringLiteral("info"), QString(), 7, recorded, {}, true, 0);
        return facade.addRecording(added);
    });
    all.insert(QStringLiteral("recording: deleteRecording"),
               [](DatabaseConnection& facade) { return facade.deleteRecording(RecordingId(1)); });
    all.insert(QStringLiteral("record sets: deleteAllRecordsets"),
               [](DatabaseConnection& facade) { return facade.deleteAllRecordsets(RecordingId(1)); });
    all.insert(QStringLiteral("chamber: setChamberProperty"), [](DatabaseConnection& facade) {
        return facade.setChamberProperty(ChamberId(1), ChamberProperty::CHAMBER_NAME, QStringLiteral("Renamed"));
    });
    all.insert(QStringLiteral("chamber: setChamberCustomSignalNames"), [](DatabaseConnection& facade) {
        // This call returns nothing, so the lambda returns true. A failure then shows only through
        // the error signal, which runOnCopy also counts against success.
        facade.setChamberCustomSignalNames(ChamberId(1), {{SignalId(3), QStringLiteral("Moisture")},
                                                          {SignalId(4), QStringLiteral("Pressure")}});
        return true;
    });
    all.insert(QStringLiteral("chamber: subscribeChamber"),
               [](DatabaseConnection& facade) { return facade.subscribeChamber(ChamberId(1)); });
    all.insert(QStringLiteral("chamber: setChamberSignalDelay"), [](DatabaseConnection& facade) {
        return facade.setChamberSignalDelay(ChamberId(1), SignalId(3), true, 30);
    });
    all.insert(QStringLiteral("alarm: deleteAlarm"),
               [](DatabaseConnection& facade) { return facade.deleteAlarm(AlarmId(1)); });
    all.insert(QStringLiteral("camera: deleteCamera"),
               [](DatabaseConnection& facade) { return facade.deleteCamera(CameraId(1)); });
    all.insert(QStringLiteral("program: updateProgramName"), [](DatabaseConnection& facade) {
        return facade.updateProgramName(ProgramId(1), QStringLiteral("Renamed program"));
    });
    all.insert(QStringLiteral("room: deleteRoom"), [](DatabaseConnection& facade) { return facade.deleteRoom(RoomId(1)); });
    // User 2 owns the user_recording_config row, so deleting that user also touches that table's
    // content.
    all.insert(QStringLiteral("user: deleteUser"), [](DatabaseConnection& facade) { return facade.deleteUser(UserId(2)); });
    all.insert(QStringLiteral("user: setUserRecordingConfig"), [](DatabaseConnection& facade) {
        return facade.setUserRecordingConfig(UserId(1), 1, QStringLiteral("layout"));
    });
    return all;
}

} // namespace

class tst_FacadeWritesUnderIoFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFaultPointLeavesBeforeOrAfter_data();
    void everyFaultPointLeavesBeforeOrAfter();

private:
    // Runs `write` on a fresh copy of the template; the fault is armed around the call only.
    struct Outcome
    {
        bool reportedSuccess = false;
        QString state;
        QString integrity;
    };
    // Returns an empty Outcome if the copy, an open or initialize fails. Its integrity is then not
    // "ok", and the caller counts the run as damaged.
    Outcome runOnCopy(const Write& write, int faultAt, FaultInjectionVfs::Fault fault, bool lasting, int* calls);

    SampleFiles samples_;
    // Builds the template content once. Every run then works on a copy of it.
    RepositoryDatabase layer_;
    QString templatePath_;
    QString workPath_;
    QString configurationPath_;
    // The content of the template before any write, used to recognise the state before.
    QString before_;
};

void tst_FacadeWritesUnderIoFaults::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    // The VFS is installed before any file is opened.
    FaultInjectionVfs::install();
    // The layer's own log lines of thousands of failed writes are not what this test reads.
    QLoggingCategory::setFilterRules(QStringLiteral("quorin.*=false"));
    QVERIFY(samples_.create(rawKey));
    QVERIFY(layer_.open(samples_));
    QVERIFY(layer_.addChamber(1));
    QVERIFY(layer_.addUser(1, QStringLiteral("operator"), 1));
    QVERIFY(layer_.addUser(2, QStringLiteral("guest"), 0));
    for (const char* statement :
         {"INSERT INTO recording (id, recording_name, chamber_id, user_id) VALUES (1, 'First', 1, 1)",
          "INSERT INTO recording_has_signal_column (recording_id, signal_id, recordset_signal_column) VALUES (1, 1, 1), (1, 2, 2)",
          "INSERT INTO record_set (id, recording_id, record_time) VALUES (1, 1, '2026-03-01 08:00:00'), "
          "(2, 1, '2026-03-01 08:00:10')",
          "INSERT INTO application_alarm (id, user_id, alarm_name, chamber_id) VALUES (1, 1, 'Too warm', 1)",
          "INSERT INTO alarm_has_signal (alarm_id, signal_id) VALUES (1, 1), (1, 2)",
          "INSERT INTO camera (id, ip_v4_address, recording_id) VALUES (1, '10.0.0.7', 1)",
          "INSERT INTO program (id, program_name, user_id) VALUES (1, 'Program', 1)",
          "INSERT INTO room (id, room_name) VALUES (1, 'Lab')",
          "INSERT INTO user_recording_config (user_id, recording_id, config) VALUES (2, 1, 'old')"})
        QVERIFY2(layer_.main().exec(QString::fromLatin1(statement)), statement);
    // The template and the work copy lie next to the sample main file.
    templatePath_ = layer_.main().dirPath() + QStringLiteral("/template.db");
    workPath_ = layer_.main().dirPath() + QStringLiteral("/work.db");
    configurationPath_ = layer_.configuration().filePath();
    before_ = databaseContent(layer_.connection());
    // Both connections are closed before the copy, so the template is copied from a closed file.
    layer_.connection().closeDatabase();
    layer_.configuration().connection().closeDatabase();
    QVERIFY(QFile::copy(layer_.main().filePath(), templatePath_));
}

void tst_FacadeWritesUnderIoFaults::cleanupTestCase()
{
    const Totals& all = totals();
    qInfo().noquote() << QStringLiteral("fault injection: %1 runs of %2 write operations, %3 partial states, %4 failures "
                                        "reported as success, %5 files that failed the integrity check")
                             .arg(all.faultPoints)
                             .arg(all.operations)
                             .arg(all.partialStates)
                             .arg(all.failuresReportedAsSuccess)
                             .arg(all.damagedFiles);
}

tst_FacadeWritesUnderIoFaults::Outcome tst_FacadeWritesUnderIoFaults::runOnCopy(const Write& write, int faultAt,
                                                                               FaultInjectionVfs::Fault fault,
                                                                               bool lasting, int* calls)
{
    Outcome outcome;
    for (const char* suffix : {"", "-journal"})
        QFile::remove(workPath_ + QLatin1String(suffix));
    if (!QFile::copy(templatePath_, workPath_))
        return outcome;
    {
        // These connections and the facade live only within this block, so the work file is closed
        // before it is reopened below.
        SqliteConnection main(uniqueConnectionName(), nullptr);
        SqliteConnection configuration(uniqueConnectionName(), nullptr);
        DatabaseConnection facade(false, nullptr);
        if (!main.openDatabase(workPath_, {}, {}, rawKey) || !configuration.openDatabase(configurationPath_, {}, {}, rawKey)
            || !facade.setDependencies(&main, &configuration) || !facade.initialize())
            return outcome;
        QSignalSpy errors(&facade, &DatabaseConnection::error);
        // The clean run passes 0 and expects success. A run for fault point n makes the n-th VFS
        // call of any kind fail, and with lasting set every call after it fails as well.
        FaultInjectionVfs::arm(FaultInjectionVfs::ALL, faultAt, fault, lasting);
        const bool returned = write(facade);
        if (calls != nullptr)
            *calls = FaultInjectionVfs::calls();
        // Disarming before the block ends lets the files close without faults.
        FaultInjectionVfs::disarm();
        // Success counts only if the write returned true and no error signal was emitted.
        outcome.reportedSuccess = returned && errors.isEmpty();
    }
    // Opened afresh, as the application would after a failure: a hot journal is rolled back here.
    SqliteConnection reopened(uniqueConnectionName(), nullptr);
    if (reopened.openDatabase(workPath_, {}, {}, rawKey)) {
        // integrity_check answers "ok" for a file without damage.
        outcome.integrity = reopened.fetchSingleValue(FixedSqlStatement(QStringLiteral("PRAGMA integrity_check"))).toString();
        outcome.state = databaseContent(reopened);
    }
    return outcome;
}

void tst_FacadeWritesUnderIoFaults::everyFaultPointLeavesBeforeOrAfter_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("lasting");
    // Without the variable, all three kinds run. A list such as single,full runs only those two.
    const QStringList modes = qEnvironmentVariableIsSet("QUORIN_FAULT_MODES")
        ? qEnvironmentVariable("QUORIN_FAULT_MODES").split(QLatin1Char(','))
        : QStringList{QStringLiteral("single"), QStringLiteral("full"), QStringLiteral("lasting")};
    // Adds up to three rows per write: one I/O error, a full disk from the fault point on, and I/O
    // errors from the fault point on.
    for (const QString& write : writes().keys()) {
        if (modes.contains(QStringLiteral("single")))
            QTest::newRow(qPrintable(write + QStringLiteral(", one I/O error")))
                << write << static_cast<int>(FaultInjectionVfs::Fault::IO_ERROR) << false;
        if (modes.contains(QStringLiteral("full")))
            QTest::newRow(qPrintable(write + QStringLiteral(", disk full from then on")))
                << write << static_cast<int>(FaultInjectionVfs::Fault::DISK_FULL) << true;
        if (modes.contains(QStringLiteral("lasting")))
            QTest::newRow(qPrintable(write + QStringLiteral(", I/O errors from then on")))
                << write << static_cast<int>(FaultInjectionVfs::Fault::IO_ERROR) << true;
    }
}

void tst_FacadeWritesUnderIoFaults::everyFaultPointLeavesBeforeOrAfter()
{
    QFETCH(QString, write);
    QFETCH(int, fault);
    QFETCH(bool, lasting);
    const Write run = writes().value(write);
    const auto kind = static_cast<FaultInjectionVfs::Fault>(fault);

    // 1. Without a fault: the state after, and how many calls the write makes.
    int calls = 0;
    // The fault-free run gives the state after and the number of calls the write makes.
    const Outcome clean = runOnCopy(run, 0, kind, lasting, &calls);
    QVERIFY2(clean.reportedSuccess, "the write fails without any fault");
    QCOMPARE(clean.integrity, QStringLiteral("ok"));
    const QString after = clean.state;
    // A write that changes nothing could not tell the state before from the state after.
    QVERIFY(after != before_);
    QVERIFY(calls > 0);
    ++totals().operations;

    // 2. One run per fault point.
    QStringList problems;
    // Fault points run from 1 to calls, so each VFS call of the write fails once in turn.
    for (int n = 1; n <= calls; ++n) {
        const Outcome outcome = runOnCopy(run, n, kind, lasting, nullptr);
        ++totals().faultPoints;
        // Damage is checked first, then a partial state. Example: if the state equals before_ but
        // success was reported, only the third counter rises. The state after together with a
        // reported failure is accepted.
        if (outcome.integrity != QLatin1String("ok")) {
            ++totals().damagedFiles;
            problems.append(QStringLiteral("call %1: integrity check says %2").arg(n).arg(outcome.integrity));
        } else if (outcome.state != before_ && outcome.state != after) {
            ++totals().partialStates;
            problems.append(QStringLiteral("call %1: neither the state before nor after").arg(n));
        } else if (outcome.reportedSuccess && outcome.state != after) {
            ++totals().failuresReportedAsSuccess;
            problems.append(QStringLiteral("call %1: success reported, state before").arg(n));
        }
    }
    // Lists every failing fault point in one message instead of stopping at the first one.
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 of %2 fault points: ").arg(problems.size()).arg(calls)
                                           + problems.join(QStringLiteral("; "))));
}

QTEST_GUILESS_MAIN(tst_FacadeWritesUnderIoFaults)
#include "tst_FacadeWritesUnderIoFaults.moc"
