// The layer beside another program on the same file: opening while it reads, writing while it
// holds the write lock, a page that could not be read once, and a writer killed at any moment.

#include "DatabaseTestSupport.h"
#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;
using namespace quorin::tests;

namespace {

constexpr int shortBusyTimeout = 200;
// SIGKILLs of the crash test; more by hand with QUORIN_CRASH_KILLS=500.
constexpr int defaultKills = 6;

// Another program holding a transaction on `database` until it is let go.
class HeldTransaction
{
public:
    HeldTransaction(const QString& kind, const QString& database)
    {
        process_.start(QStringLiteral(ANOTHER_PROGRAM), {kind, database, testKey});
        held_ = process_.waitForStarted() && process_.waitForReadyRead(30000)
            && process_.readLine().trimmed() == "holding";
    }
    ~HeldTransaction()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }
    bool isHeld() const { return held_; }

private:
    QProcess process_;
    bool held_ = false;
};

} // namespace

class tst_DatabaseConnectionBesideOtherPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void completeDatabaseOpensBesideAReader();
    void lockedWritesAreReported_data();
    void lockedWritesAreReported();
    void failedPageReadDoesNotBreakTheConnection();
    void killedWriterLosesNothing();

private:
    SampleFiles samples_;
    std::unique_ptr<RepositoryDatabase> layer_;
};

void tst_DatabaseConnectionBesideOtherPrograms::initTestCase()
{
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    QVERIFY(samples_.create());
}

void tst_DatabaseConnectionBesideOtherPrograms::init()
{
    layer_ = std::make_unique<RepositoryDatabase>();
    QVERIFY(layer_->open(samples_));
    QVERIFY(layer_->addChamber(1));
    QVERIFY(layer_->addUser(1, QStringLiteral("operator"), 1));
}

void tst_DatabaseConnectionBesideOtherPrograms::cleanup()
{
    layer_.reset();
}

void tst_DatabaseConnectionBesideOtherPrograms::completeDatabaseOpensBesideAReader()
{
    HeldTransaction reader(QStringLiteral("hold-read"), layer_->main().filePath());
    QVERIFY(reader.isHeld());
    layer_->connection().setBusyTimeout(shortBusyTimeout);

    // A complete database is only read on open: nothing waits for the other program.
    DatabaseConnection facade(false, nullptr);
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    QVERIFY(facade.setDependencies(&layer_->connection(), &layer_->configuration().connection()));
    QVERIFY(facade.initialize());
    QCOMPARE(facade.getChamberData(ChamberId(1), false)->getName(), QStringLiteral("Chamber 1"));
    QCOMPARE(errors.count(), 0);
}

void tst_DatabaseConnectionBesideOtherPrograms::lockedWritesAreReported_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("line");
    QTest::newRow("initialize() of a database without its settings row")
        << "initialize" << "Could not complete the database: it is locked by another program";
    QTest::newRow("setChamberProperty") << "property" << "is locked by another program";
    QTest::newRow("setChamberCustomSignalNames") << "names" << "is locked by another program";
}

void tst_DatabaseConnectionBesideOtherPrograms::lockedWritesAreReported()
{
    QFETCH(QString, write);
    QFETCH(QString, line);
    DatabaseConnection facade(false, nullptr);
    QVERIFY(facade.setDependencies(&layer_->connection(), &layer_->configuration().connection()));
    if (write == QLatin1String("initialize"))
        QVERIFY(layer_->main().exec(QStringLiteral("DELETE FROM global_settings")));
    else
        QVERIFY(facade.initialize());
    HeldTransaction writer(QStringLiteral("hold-write"), layer_->main().filePath());
    QVERIFY(writer.isHeld());
    layer_->connection().setBusyTimeout(shortBusyTimeout);

    EventLog log;
    QSignalSpy errors(&facade, &DatabaseConnection::error);
    if (write == QLatin1String("initialize")) {
        QVERIFY(!facade.initialize());
    } else if (write == QLatin1String("property")) {
        QVERIFY(!facade.setChamberProperty(ChamberId(1), ChamberProperty::CHAMBER_NAME, QStringLiteral("renamed")));
    } else {
        facade.setChamberCustomSignalNames(ChamberId(1), {{SignalId(3), QStringLiteral("Moisture")}});
        QVERIFY(facade.getChamberCustomSignalNames(ChamberId(1)).isEmpty());
    }
    QVERIFY(errorCodes(errors).contains(static_cast<int>(DatabaseConnectionError::EXECUTION_FAILED)));
    QVERIFY2(log.has(QStringLiteral("critical"), QStringLiteral("is locked by another program; gave up after 200 ms")),
             qPrintable(log.events().join(QLatin1Char('\n'))));
    QVERIFY2(log.has(QString(), line), qPrintable(log.events().join(QLatin1Char('\n'))));
}

void tst_DatabaseConnectionBesideOtherPrograms::failedPageReadDoesNotBreakTheConnection()
{
    // 1. A table of many pages, written and closed.
    TestDatabase database;
    QVERIFY(database.open());
    QVERIFY(database.exec(QStringLiteral("CREATE TABLE bulk (id INTEGER PRIMARY KEY, payload BLOB)")));
    QVERIFY(database.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                         "INSERT INTO bulk SELECT i, randomblob(300) FROM n")));
    database.connection().closeDatabase();

    // 2. One page unreadable for a moment: its bytes are damaged, then put back.
    QFile file(database.filePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 offset = (file.size() / 4096 / 2) * 4096;
    QVERIFY(file.seek(offset));
    const QByteArray page = file.read(4096);
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(QByteArray(4096, '\x5a')), qint64(4096));
    QVERIFY(file.flush());
    QVERIFY(database.open());
    EventLog log;
    QVERIFY(database.connection().fetch(FixedSqlStatement(QStringLiteral("SELECT sum(length(payload)) FROM bulk"))).isEmpty());
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(page), qint64(4096));
    QVERIFY(file.flush());

    // 3. The connection reads again, having been reopened with its key once.
    QCOMPARE(database.connection().fetchSingleValue(FixedSqlStatement(QStringLiteral("SELECT count(*) FROM bulk"))).toInt(),
             2000);
    QCOMPARE(log.lines(QStringLiteral("warning")).filter(QStringLiteral("after its encryption layer failed")).size(), 1);
}

void tst_DatabaseConnectionBesideOtherPrograms::killedWriterLosesNothing()
{
    const int kills = qEnvironmentVariableIsSet("QUORIN_CRASH_KILLS") ? qEnvironmentVariableIntValue("QUORIN_CRASH_KILLS")
                                                                      : defaultKills;
    const QString database = layer_->main().filePath();
    const QString configuration = layer_->configuration().filePath();
    layer_->connection().closeDatabase();
    layer_->configuration().connection().closeDatabase();

    QSet<QString> mails;
    QSet<QString> recordings;
    int writesSeen = 0;
    int next = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // 1. The writer runs for a random while and is killed without warning.
        QProcess writer;
        writer.start(QStringLiteral(ANOTHER_PROGRAM),
                     {QStringLiteral("workload"), database, configuration, testKey, QString::number(next)});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(30000));
        QThread::msleep(QRandomGenerator::global()->bounded(20, 400));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(30000));
        const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
        QCOMPARE(lines.first(), QByteArray("ready"));
        QString lastChamberName;
        // The last piece may be a line cut off by the kill.
        for (int i = 1; i + 1 < lines.size(); ++i) {
            const QList<QByteArray> words = lines.at(i).split(' ');
            QCOMPARE(words.value(0), QByteArray("committed"));
            const QString name = QString::fromUtf8(words.value(2));
            if (words.value(1) == "mail")
                mails.insert(name);
            else if (words.value(1) == "recording")
                recordings.insert(name);
            else
                lastChamberName = name;
            ++writesSeen;
            next = name.mid(1).section(QLatin1Char('@'), 0, 0).toInt() + 1;
        }
        // The write under way at the kill may have been committed unreported: its number is not reused.
        next += 1;

        // 2. Reopened through the facade: intact, every write it was told of is there, none in part.
        SqliteConnection main(uniqueConnectionName(), nullptr);
        SqliteConnection config(uniqueConnectionName(), nullptr);
        QVERIFY(main.openDatabase(database, {}, {}, testKey) && config.openDatabase(configuration, {}, {}, testKey));
        DatabaseConnection facade(false, nullptr);
        QVERIFY(facade.setDependencies(&main, &config));
        QVERIFY(facade.initialize());
        QCOMPARE(main.fetchSingleValue(FixedSqlStatement(QStringLiteral("PRAGMA integrity_check"))).toString(),
                 QStringLiteral("ok"));
        const QStringList stored = facade.getRecipientMailAddresses();
        for (const QString& mail : qAsConst(mails))
            QVERIFY2(stored.contains(mail), qPrintable(mail));
        QSet<QString> storedRecordings;
        for (const QVariant& name : main.fetchSingleColumn(FixedSqlStatement(QStringLiteral("SELECT recording_name FROM recording"))))
            storedRecordings.insert(name.toString());
        QVERIFY(storedRecordings.contains(recordings));
        QCOMPARE(main.fetchSingleValue(FixedSqlStatement(QStringLiteral(
                     "SELECT count(*) FROM recording WHERE (SELECT count(*) FROM recording_has_signal_column AS m "
                     "WHERE m.recording_id = recording.id) <> 3"))).toInt(),
                 0);
        if (!lastChamberName.isEmpty()) {
            // The name told last, or one written after it whose report the kill cut off.
            const QString name = facade.getChamberData(ChamberId(1), false)->getName();
            QVERIFY2(name.mid(1).toInt() >= lastChamberName.mid(1).toInt(), qPrintable(name + " " + lastChamberName));
        }
        // A journal may stay behind whose header was never completed (killed before its first
        // sync, nothing written to the file yet); a hot one would have been played back by now.
        QFile journal(database + QStringLiteral("-journal"));
        QVERIFY(!journal.open(QIODevice::ReadOnly) || journal.read(8) != QByteArray::fromHex("d9d505f920a163d7"));
    }
    qInfo() << "kills:" << kills << "writes reported committed:" << writesSeen << "all found after the kills";
}

QTEST_GUILESS_MAIN(tst_DatabaseConnectionBesideOtherPrograms)
#include "tst_DatabaseConnectionBesideOtherPrograms.moc"
