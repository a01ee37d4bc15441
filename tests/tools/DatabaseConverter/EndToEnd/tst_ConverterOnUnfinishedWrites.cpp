// The built converter on files that a crash or another program left mid-write: a hot journal, a
// write-ahead log not yet written into the file, leftovers that do not belong, a program that
// holds the file or writes while the conversion runs.

#include "ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

using namespace quorin::base::connection::databaseconnection;

namespace {

// Number of record sets in most version-18 samples here. makeUncheckpointedLog deletes the rows
// with id up to 500, so the tests on that file expect 19500.
constexpr int recordsets = 20000;
// Written into every recordsetId by the update that is never committed; counting rows that hold it
// shows whether any part of the interrupted write survived.
const QString uncommittedValue = QStringLiteral("-7");
// Set on every room only inside the write-ahead log, so finding it in a file shows that the log
// was played into that file.
const QString renamedRoom = QStringLiteral("Renamed after the last checkpoint");

// Runs one statement and logs the SQL with its error on failure. Returning a plain bool lets the
// helpers chain steps with && and stop at the first failure.
bool exec(SqliteConnection& connection, const QString& sql)
{
    QSqlQuery query(connection.getDatabase());
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError();
    return false;
}

// First column of the first row, or an invalid QVariant when the statement fails or returns no
// row; callers then read an empty string or 0 and the comparison fails.
QVariant value(SqliteConnection& connection, const QString& sql)
{
    QSqlQuery query(connection.getDatabase());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Reports which of SQLite's rollback journal, write-ahead log and shared-memory index exist beside
// the file. An empty list means nothing is left that a later open could play back.
QStringList companionsOf(const QString& database)
{
    QStringList present;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (QFile::exists(database + QLatin1String(suffix)))
            present.append(QLatin1String(suffix));
    }
    return present;
}

// What a crash leaves: the file and its companion as they are in the middle of a write.
bool keepCrashImage(const QString& database, const QString& companionSuffix, const QString& image)
{
    // QFile::copy does not overwrite an existing target, so copies from an earlier call are
    // removed first.
    QFile::remove(image);
    QFile::remove(image + companionSuffix);
    // Copies the file and then its companion while the writer still holds its transaction, so the
    // pair shows the mid-write state; false if either copy fails.
    return QFile::copy(database, image) && QFile::copy(database + companionSuffix, image + companionSuffix);
}

// Puts a crash image in place of the live file.
bool replaceWithImage(const QString& image, const QString& database, const QString& companionSuffix)
{
    // QFile::rename fails when the target exists, so the file and every companion are removed
    // first. This also drops anything the closed writer left, and only the image's pair remains.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(database + QLatin1String(suffix));
    // The companion is renamed under the same suffix it was saved with, so the journal or log
    // stays matched to its file.
    return QFile::rename(image, database) && QFile::rename(image + companionSuffix, database + companionSuffix);
}

// A program of the old cipher format with the file open: SQLCipher 3's settings, no waiting.
class OldFormatProgram
{
public:
    explicit OldFormatProgram(const QString& database)
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), name_);
        connection.setDatabaseName(database);
        opened_ = connection.open() && exec(QStringLiteral("PRAGMA key = '%1'").arg(databasePassphrase()))
            && exec(QStringLiteral("PRAGMA cipher_compatibility = 3")) && exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    // Closes the connection before removing it by name. Passing false to database() fetches the
    // connection without reopening it.
    ~OldFormatProgram()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool isOpen() const { return opened_; }
    // Builds a fresh query on the named connection each time and keeps only whether it succeeded;
    // result rows are discarded.
    bool exec(const QString& sql) { return QSqlQuery(QSqlDatabase::database(name_, false)).exec(sql); }

private:
    // One fixed name, shared by the constructor, exec and the destructor.
    const QString name_ = QStringLiteral("old_format_program");
    bool opened_ = false;
};

// Tries a program's write until it cannot begin one, that is until the converter holds the
// file; false when that never happened while the converter ran.
template <typename BeginsWrite>
bool waitUntilHeld(QProcess& converter, BeginsWrite beginsWrite)
{
    // The converter must already be started. The probe is retried every 2 ms for at most 60 s, and
    // only while the converter process is running.
    QElapsedTimer waiting;
    waiting.start();
    while (converter.state() == QProcess::Running && waiting.elapsed() < 60000) {
        // A write that cannot begin is taken as the converter holding the lock. A probe that does
        // begin must roll back, so that the probe itself never keeps the file.
        if (!beginsWrite())
            return true;
        QThread::msleep(2);
    }
    // Reached when the converter exits, or the minute runs out, before any probe was refused.
    return false;
}

// Returns 0 when stat fails, so callers check for a non-zero value. An unchanged inode after the
// conversion shows the file was written in place, not replaced by another file.
quint64 inodeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Runs chattr on each path with +i or -i; the exit status of chattr is not checked. An immutable
// directory and file keep the converter from writing there.
void setImmutable(const QStringList& paths, bool immutable)
{
    for (const QString& path : paths)
        QProcess::execute(QStringLiteral("chattr"), {immutable ? QStringLiteral("+i") : QStringLiteral("-i"), path});
}

} // namespace

class tst_ConverterOnUnfinishedWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hotJournalIsRolledBackBeforeTheCopy();
    void writeAheadLogIsWrittenIntoTheFileBeforeTheCopy();
    void journalNeverWrittenOutIsRemoved();
    void checkReportsUnfinishedWritesWithoutChangingThem_data();
    void checkReportsUnfinishedWritesWithoutChangingThem();
    void checkLeavesAFileInWriteAheadLogModeAsItWas();
    void unrecoverableFilesAreRefused_data();
    void unrecoverableFilesAreRefused();
    void fileHeldByAnotherProgramIsRefused();
    void writeDuringTheConversionLandsInTheNewDatabaseOrFails();
    void oldCipherFormatIsHeldAndConvertedInsideItsFile();

private:
    // Valid only after init() has created directory_.
    QString path(const QString& name) const { return directory_->filePath(name); }
    // A version-18 file whose last transaction was killed part-way; returns the committed file.
    QByteArray makeHotJournal(const QString& database);
    // A version-18 file in WAL mode whose last transactions are only in its log.
    void makeUncheckpointedLog(const QString& database);

    // Replaced in init() before every test function. The previous QTemporaryDir is destroyed then
    // and removes its files, so no backup or companion carries over into the next test.
    std::unique_ptr<QTemporaryDir> directory_;
};

void tst_ConverterOnUnfinishedWrites::initTestCase()
{
    // The QSQLCIPHER driver must be registered before any connection here, including
    // OldFormatProgram, asks for it.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_ConverterOnUnfinishedWrites::init()
{
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
}

// The sequence is: build the sample, save its committed bytes, begin an update that spills pages
// into the file, photograph file and journal, roll back, then put the photograph back. An empty
// result tells the caller that a step failed.
QByteArray tst_ConverterOnUnfinishedWrites::makeHotJournal(const QString& database)
{
    if (!generateSample(database, path("config.db"), 18, recordsets))
        return {};
    // Saved before any write, this is the state a correct rollback has to restore.
    const QByteArray committed = fileContent(database);
    {
        // The writer lives in its own scope, so its connection is closed before the crash image
        // replaces the file.
        auto writer = openDatabase(database);
        // A small cache makes the update spill changed pages into the file before any commit.
        if (!exec(*writer, QStringLiteral("PRAGMA journal_mode = DELETE")) || !exec(*writer, QStringLiteral("PRAGMA cache_size = 20"))
            || !exec(*writer, QStringLiteral("BEGIN")) || !exec(*writer, QStringLiteral("UPDATE record_set SET recordsetId = ") + uncommittedValue)
            || !keepCrashImage(database, QStringLiteral("-journal"), path("crash.db")))
            return {};
        // Restores the live file and ends the lock; the rolled-back file is then thrown away by
        // replaceWithImage.
        exec(*writer, QStringLiteral("ROLLBACK"));
    }
    // If the image equals the committed bytes, no page reached the file and there is nothing to
    // roll back, so this counts as failure too.
    if (!replaceWithImage(path("crash.db"), database, QStringLiteral("-journal")) || fileContent(database) == committed)
        return {};
    return committed;
}

void tst_ConverterOnUnfinishedWrites::makeUncheckpointedLog(const QString& database)
{
    // Builds a version-18 sample and leaves it with committed writes held only in its write-ahead
    // log.
    QVERIFY(generateSample(database, path("config.db"), 18, recordsets));
    {
        auto writer = openDatabase(database);
        QCOMPARE(value(*writer, QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
        // With automatic checkpoints off, every commit below stays in the log and none reaches the
        // file.
        QVERIFY(exec(*writer, QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        QVERIFY(exec(*writer, QStringLiteral("UPDATE room SET room_name = '%1'").arg(renamedRoom)));
        QVERIFY(exec(*writer, QStringLiteral("DELETE FROM record_set_comment WHERE recordset_id <= 500")));
        QVERIFY(exec(*writer, QStringLiteral("DELETE FROM record_set WHERE id <= 500")));
        // The image is taken while the connection is still open, because closing the last
        // connection checkpoints the log into the file and deletes it.
        QVERIFY(keepCrashImage(database, QStringLiteral("-wal"), path("crash.db")));
    }
    QVERIFY(replaceWithImage(path("crash.db"), database, QStringLiteral("-wal")));
}

void tst_ConverterOnUnfinishedWrites::hotJournalIsRolledBackBeforeTheCopy()
{
    const QString database = path("quorin.db");
    const QByteArray committed = makeHotJournal(database);
    QVERIFY(!committed.isEmpty());

    // Without -o the conversion replaces the file and leaves quorin.db.backup beside it, as the
    // checks below read.
    const ToolRun run = runConverter({database, path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // "nothing was" is part of the refusal message, so its absence shows the run was not refused.
    QVERIFY2(!run.standardOutput.contains("nothing was"), run.standardOutput.constData());

    // 1. The backup holds the last committed state. (Not byte for byte: SQLCipher encrypts the
    // pages it keeps in a journal afresh, so rolled-back pages read the same but differ in bytes.)
    {
        QFile committedFile(path("committed.db"));
        // Writes the committed bytes out as a file, so they can be opened and compared row by row.
        QVERIFY(committedFile.open(QIODevice::WriteOnly) && committedFile.write(committed) == committed.size());
    }
    {
        auto backup = openDatabase(database + QStringLiteral(".backup"));
        auto original = openDatabase(path("committed.db"));
        QCOMPARE(allRows(*backup, QStringLiteral("record_set")), allRows(*original, QStringLiteral("record_set")));
        QCOMPARE(value(*backup, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    // The rollback changes the page bytes but not the size, so the backup is exactly as long as
    // the committed file.
    QCOMPARE(QFileInfo(database + QStringLiteral(".backup")).size(), qint64(committed.size()));
    // 2. Nothing beside the new file that a later open could play into it.
    QCOMPARE(companionsOf(database), QStringList());
    // 3. The new database holds no row of the interrupted write.
    auto converted = openDatabase(database);
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    QCOMPARE(value(*converted, QStringLiteral("SELECT count(*) FROM record_set")).toInt(), recordsets);
    // Any row carrying the uncommitted value would mean the interrupted update had reached the new
    // database.
    QCOMPARE(value(*converted, QStringLiteral("SELECT count(*) FROM record_set WHERE recordsetId = ") + uncommittedValue).toInt(), 0);
    QCOMPARE(value(*converted, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void tst_ConverterOnUnfinishedWrites::writeAheadLogIsWrittenIntoTheFileBeforeTheCopy()
{
    const QString database = path("quorin.db");
    makeUncheckpointedLog(database);

    const ToolRun run = runConverter({database, path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.standardOutput.contains("nothing was"), run.standardOutput.constData());
    // The log was played in and removed rather than left beside the converted file.
    QCOMPARE(companionsOf(database), QStringList());

    // Backup and conversion both hold the transactions that were only in the log.
    for (const QString& file : {database + QStringLiteral(".backup"), database}) {
        auto connection = openDatabase(file);
        QCOMPARE(value(*connection, QStringLiteral("SELECT DISTINCT room_name FROM room")).toString(), renamedRoom);
        // The 500 deleted rows are gone from both files, so the deletes that lived only in the log
        // were applied.
        QCOMPARE(value(*connection, QStringLiteral("SELECT count(*) FROM record_set")).toInt(), recordsets - 500);
        QCOMPARE(value(*connection, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    // The new file keeps its journal beside it only while it writes, not in a log.
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("mode"));
        raw.setDatabaseName(database);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY(query.exec(QStringLiteral("PRAGMA key = '%1'").arg(databasePassphrase())));
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("delete"));
        // The statement is released before the close.
        query.finish();
        raw.close();
    }
    // Called after raw and query have gone out of scope, because Qt warns and keeps the connection
    // when it is removed while still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("mode"));
}

void tst_ConverterOnUnfinishedWrites::journalNeverWrittenOutIsRemoved()
{
    // A write stopped before it first synced its journal: the journal's header is still zero,
    // and the file is as last committed. SQLite never plays such a journal back.
    const QString database = path("quorin.db");
    const QByteArray committed = makeHotJournal(database);
    QVERIFY(!committed.isEmpty());
    {
        // Puts the committed bytes back, so none of the spilled pages remain in the file.
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(committed) == committed.size());
        QFile journal(database + QStringLiteral("-journal"));
        // Opened ReadWrite so that the journal is not truncated: only its 28-byte header is
        // zeroed, and the saved pages stay in place.
        QVERIFY(journal.open(QIODevice::ReadWrite) && journal.write(QByteArray(28, '\0')) == 28);
    }

    // --check reports the journal and exits 0.
    const ToolRun check = runConverter({QStringLiteral("--check"), database, path("config.db")});
    QCOMPARE(check.exitCode, 0);
    QVERIFY2(check.standardOutput.contains("quorin.db-journal: a rollback journal that was never written out"),
             check.standardOutput.constData());

    const ToolRun run = runConverter({database, path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.standardOutput.contains("nothing was"), run.standardOutput.constData());
    QCOMPARE(companionsOf(database), QStringList());
    // No rollback was needed, so unlike with a hot journal the backup matches the committed bytes
    // byte for byte.
    QCOMPARE(fileContent(database + QStringLiteral(".backup")), committed);
    auto converted = openDatabase(database);
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    QCOMPARE(value(*converted, QStringLiteral("SELECT count(*) FROM record_set")).toInt(), recordsets);
    QCOMPARE(value(*converted, QStringLiteral("SELECT count(*) FROM record_set WHERE recordsetId = ") + uncommittedValue).toInt(), 0);
}

void tst_ConverterOnUnfinishedWrites::checkReportsUnfinishedWritesWithoutChangingThem_data()
{
    // kind chooses which unfinished write is built; line is the start of the report expected from
    // --check.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    QTest::newRow("hot journal") << "journal" << "unfinished write: quorin.db-journal: a rollback journal of";
    QTest::newRow("write-ahead log") << "log" << "unfinished write: quorin.db-wal: a write-ahead log with";
}

void tst_ConverterOnUnfinishedWrites::checkReportsUnfinishedWritesWithoutChangingThem()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    const QString database = path("quorin.db");
    const QString companion = database + (kind == QLatin1String("journal") ? QStringLiteral("-journal") : QStringLiteral("-wal"));
    if (kind == QLatin1String("journal"))
        QVERIFY(!makeHotJournal(database).isEmpty());
    else
        makeUncheckpointedLog(database);
    // Snapshots of the file and its companion, so the test can show that --check changed neither.
    const QByteArray file = fileContent(database);
    const QByteArray unfinished = fileContent(companion);

    const ToolRun run = runConverter({QStringLiteral("--check"), database, path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardOutput.contains(line.toUtf8()), run.standardOutput.constData());
    // The tables as a conversion would find them: the committed state.
    const int expected = kind == QLatin1String("journal") ? recordsets : recordsets - 500;
    // A table row of the check report: the table name left-justified to 46 characters, a space,
    // then the count right-justified to 10. For the journal case this is "record_set", 36 spaces,
    // a space, 5 spaces and 20000.
    QVERIFY2(run.standardOutput.contains(QStringLiteral("record_set").leftJustified(46).toUtf8() + ' '
                                         + QByteArray::number(expected).rightJustified(10)),
             run.standardOutput.constData());
    QCOMPARE(fileContent(database), file);
    QCOMPARE(fileContent(companion), unfinished);
}

void tst_ConverterOnUnfinishedWrites::checkLeavesAFileInWriteAheadLogModeAsItWas()
{
    // Even a read-only connection gets a log and its shared memory beside a file in WAL mode.
    const QString database = path("quorin.db");
    QVERIFY(generateSample(database, path("config.db"), 18, 50));
    {
        auto writer = openDatabase(database);
        QCOMPARE(value(*writer, QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
        // Closing the only connection checkpoints and removes the log and index, so the file is in
        // WAL mode with no companions beside it.
        writer->closeDatabase();
    }
    QCOMPARE(companionsOf(database), QStringList());
    // Records the folder's modification time plus the name, size and time of every entry, hidden
    // ones included. A log or index created and then deleted during the check would still change
    // the folder's time.
    const auto listing = [this] {
        QStringList entries{QString::number(QFileInfo(directory_->path()).lastModified().toMSecsSinceEpoch())};
        for (const QFileInfo& entry : QDir(directory_->path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            entries.append(QStringLiteral("%1 %2 %3").arg(entry.fileName()).arg(entry.size()).arg(entry.lastModified().toMSecsSinceEpoch()));
        return entries;
    };
    const QStringList before = listing();
    const QByteArray file = fileContent(database);

    const ToolRun run = runConverter({QStringLiteral("--check"), database, path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // 50 right-justified to 10 gives 8 spaces and 50.
    QVERIFY2(run.standardOutput.contains(QStringLiteral("record_set").leftJustified(46).toUtf8() + ' '
                                         + QByteArray("50").rightJustified(10)),
             run.standardOutput.constData());
    QVERIFY2(!run.standardOutput.contains("unfinished write"), run.standardOutput.constData());
    QCOMPARE(listing(), before);
    QCOMPARE(fileContent(database), file);
}

void tst_ConverterOnUnfinishedWrites::unrecoverableFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // kind chooses how the file is damaged; reason is the exact text the refusal has to contain.
    QTest::newRow("hot journal in a read-only folder")
        << "read-only" << "it could not be brought to its last committed state: attempt to write a readonly database";
    QTest::newRow("log of another database") << "foreign log" << "quorin.db-wal could not be played back into it: file is not a database";
    QTest::newRow("index of a log left behind") << "stale index" << "quorin.db-shm does not belong to the database";
}

void tst_ConverterOnUnfinishedWrites::unrecoverableFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString database = path("quorin.db");
    if (kind == QLatin1String("read-only")) {
        QVERIFY(!makeHotJournal(database).isEmpty());
    } else {
        // The log of other.db stands in as the foreign log, and other.db itself, copied to
        // quorin.db-shm, as an index that does not belong.
        makeUncheckpointedLog(path("other.db"));
        QVERIFY(generateSample(database, path("config.db"), 18, 10));
        QVERIFY(QFile::copy(path(kind == QLatin1String("foreign log") ? "other.db-wal" : "other.db"),
                            database + (kind == QLatin1String("foreign log") ? QStringLiteral("-wal") : QStringLiteral("-shm"))));
    }
    // Every file's bytes before the run; the refusal must leave each one as it was.
    QMap<QString, QByteArray> before;
    for (const QString& file : QDir(directory_->path()).entryList(QDir::Files))
        before.insert(file, fileContent(path(file)));
    // Making the folder, the file and the journal immutable stops the rollback from writing, which
    // gives the read-only reason.
    const QStringList locked = {directory_->path(), database, database + QStringLiteral("-journal")};
    if (kind == QLatin1String("read-only"))
        setImmutable(locked, true);

    const ToolRun run = runConverter({database, path("config.db")});
    // Cleared right after the run, before any check that could return early, so the temporary
    // folder can still be removed.
    if (kind == QLatin1String("read-only"))
        setImmutable(locked, false);
    QCOMPARE(run.exitCode, 255);
    // The whole output must be this one line, ending in CRLF.
    QCOMPARE(run.standardOutput, ("database " + database + ": " + reason + "; nothing was changed\r\n").toUtf8());
    QMap<QString, QByteArray> after;
    for (const QString& file : QDir(directory_->path()).entryList(QDir::Files))
        after.insert(file, fileContent(path(file)));
    QCOMPARE(after.keys(), before.keys());
    QVERIFY(after == before);
}

void tst_ConverterOnUnfinishedWrites::fileHeldByAnotherProgramIsRefused()
{
    const QString database = path("quorin.db");
    QVERIFY(generateSample(database, path("config.db"), 18, 10));
    auto program = openDatabase(database);
    // A rollback journal makes the reserved lock of BEGIN IMMEDIATE block the converter's access
    // to the file.
    QVERIFY(exec(*program, QStringLiteral("PRAGMA journal_mode = DELETE")));
    QVERIFY(exec(*program, QStringLiteral("BEGIN IMMEDIATE")));
    // The update keeps the transaction open with a pending write while the converter runs.
    QVERIFY(exec(*program, QStringLiteral("UPDATE room SET room_name = 'the program''s write'")));

    QElapsedTimer waited;
    waited.start();
    const ToolRun run = runConverter({database, path("config.db")});
    QCOMPARE(run.exitCode, 255);
    QCOMPARE(run.standardOutput,
             ("database " + database + ": the database is in use by another program; nothing was changed\r\n").toUtf8());
    // It waited out the busy timeout before it gave up.
    QVERIFY(waited.elapsed() >= databaseBusyTimeoutMilliseconds);
    // No backup is made when the file cannot be taken.
    QVERIFY(!QFile::exists(database + QStringLiteral(".backup")));

    // After the refusal the program can still commit, and the file stays at version 18, untouched
    // by the converter.
    QVERIFY(exec(*program, QStringLiteral("COMMIT")));
    program.reset();
    auto reread = openDatabase(database);
    QCOMPARE(value(*reread, QStringLiteral("SELECT DISTINCT room_name FROM room")).toString(), QStringLiteral("the program's write"));
    QCOMPARE(reread->getDatabaseVersionInfo(), 18);
}

void tst_ConverterOnUnfinishedWrites::writeDuringTheConversionLandsInTheNewDatabaseOrFails()
{
    const QString database = path("quorin.db");
    QVERIFY(generateSample(database, path("config.db"), 18, recordsets));
    auto program = openDatabase(database);
    QVERIFY(exec(*program, QStringLiteral("PRAGMA journal_mode = DELETE")));
    // A busy timeout of 0 lets the probe in waitUntilHeld fail at once instead of waiting for the
    // lock.
    QVERIFY(exec(*program, QStringLiteral("PRAGMA busy_timeout = 0")));

    QProcess converter;
    // Started without waiting for it to finish, so the program can race the conversion.
    converter.start(converterPath(), {database, path("config.db")});
    QVERIFY(converter.waitForStarted());
    // 1. Wait until the converter holds the file: the program can no longer begin a write.
    QVERIFY2(waitUntilHeld(converter, [&program] {
                 QSqlQuery begin(program->getDatabase());
                 if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
                     return false;
                 exec(*program, QStringLiteral("ROLLBACK"));
                 return true;
             }),
             "the converter never held the file");

    // 2. The program writes as the application would, waiting for the lock as long as it takes.
    QVERIFY(exec(*program, QStringLiteral("PRAGMA busy_timeout = 120000")));
    // Each step runs only if the previous one succeeded; committed is true only when the COMMIT
    // itself was accepted.
    const bool committed = exec(*program, QStringLiteral("BEGIN IMMEDIATE"))
        && exec(*program, QStringLiteral("UPDATE room SET room_name = 'written during the conversion'"))
        && exec(*program, QStringLiteral("COMMIT"));
    QVERIFY(converter.waitForFinished(120000));
    QCOMPARE(converter.exitCode(), 0);
    program.reset();

    // 3. What the program was told is what the file holds: its write in the new database, or no write.
    auto reread = openDatabase(database);
    QCOMPARE(reread->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    const QString room = value(*reread, QStringLiteral("SELECT DISTINCT room_name FROM room")).toString();
    // Both outcomes pass; what matters is that the file matches what the program was told.
    QCOMPARE(room == QLatin1String("written during the conversion"), committed);
    QCOMPARE(value(*reread, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(companionsOf(database), QStringList());
    // Prints which of the two outcomes occurred in this run.
    qInfo() << "the program's write during the conversion" << (committed ? "landed in the new database" : "failed");
}

// A file of the old cipher format is held under the lock from its backup to the end, and the new
// database is written into the file itself: a program that has it open sees the new database, and
// nothing is left beside it but the backup.
void tst_ConverterOnUnfinishedWrites::oldCipherFormatIsHeldAndConvertedInsideItsFile()
{
    const QString database = path("quorin.db");
    // A version 0 sample in the old SQLCipher 3 format.
    QVERIFY(generateSample(database, path("config.db"), 0, recordsets, {QStringLiteral("--sqlcipher3")}));
    const QByteArray original = fileContent(database);
    // The file's inode before the conversion, compared after it to show the conversion was written
    // in place.
    const quint64 inode = inodeOf(database);
    QVERIFY(inode != 0);
    OldFormatProgram program(database);
    QVERIFY(program.isOpen());
    // A read through the keyed old-format connection.
    QVERIFY(program.exec(QStringLiteral("SELECT count(*) FROM record_set")));

    QProcess converter;
    converter.start(converterPath(), {database, path("config.db")});
    QVERIFY(converter.waitForStarted());
    // Whether the lock was ever observed is kept aside here and checked only once the converter
    // has finished, so no early return leaves the process running.
    const bool held = waitUntilHeld(converter, [&program] {
        if (!program.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return false;
        program.exec(QStringLiteral("ROLLBACK"));
        return true;
    });
    QVERIFY(converter.waitForFinished(120000));
    // On failure, shows the last 2000 bytes of the converter's output.
    QVERIFY2(converter.exitCode() == 0, converter.readAllStandardOutput().right(2000).constData());
    QVERIFY2(held, "the converter never held the file");

    QCOMPARE(inodeOf(database), inode);
    QCOMPARE(companionsOf(database), QStringList());
    // Sorted by name, hidden files included: the only files left are the configuration, the
    // converted file and its backup.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("config.db"), QStringLiteral("quorin.db"), QStringLiteral("quorin.db.backup")}));
    // The backup holds the original bytes of the old-format file unchanged.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
    auto converted = openDatabase(database);
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    QCOMPARE(value(*converted, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(value(*converted, QStringLiteral("SELECT count(*) FROM record_set")).toInt(), recordsets);
}

QTEST_GUILESS_MAIN(tst_ConverterOnUnfinishedWrites)
#include "tst_ConverterOnUnfinishedWrites.moc"
