// Runs the built DatabaseConverter on generated and hand-made databases and checks the results.

#include "ConverterTestSupport.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quorin::base::connection::databaseconnection;

namespace {

// Expected standard output, byte for byte, when the run stops before it converts anything;
// earlyStops expects it both with no arguments and with a source that is not on disk. It has no
// line ending because the whole output is compared with it.
const QByteArray copyMessage = "Could not copy file. Please remove existing backup files";

// Builds the exact line printed when a database or the configuration cannot be opened, with CR LF
// at the end like the other expected lines here.
QByteArray notOpenedMessage(const QString& path)
{
    // The path goes in as UTF-8 because the tests compare standard output as raw bytes, not as
    // text.
    return "database " + path.toUtf8() + " could not be opened\r\n";
}

// A database made by hand, for cases the generator has no option for.
void writeHandMadeDatabase(const QString& path, const QStringList& statements, int version = 18)
{
    // Called on a path where no file exists yet, so the statements below run on a new, empty
    // database that the helper creates there.
    auto connection = openDatabase(path);
    QSqlDatabase database = connection->getDatabase();
    QSqlQuery query(database);
    // The version table is made first and outside the transaction, with the version the caller
    // gives (18 unless told otherwise). The converter reads the old schema version from this
    // table, as the rows of checkReportsWithoutWriting show.
    QVERIFY(query.exec(QStringLiteral(R"(CREATE TABLE "database_version_info" ("version" INTEGER, "reason" TEXT))")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO database_version_info VALUES (%1, 'hand made')").arg(version)));
    // The caller's statements share one transaction, so the thousands of INSERTs some callers pass
    // are committed once rather than one by one.
    QVERIFY(database.transaction());
    // A refused statement is reported with its own text and SQLite's error, so the failure shows
    // which of the caller's statements went wrong.
    for (const QString& statement : statements)
        QVERIFY2(query.exec(statement), qPrintable(statement + QLatin1Char(' ') + query.lastError().text()));
    QVERIFY(database.commit());
    // Closed before the converter process opens the file, so every change is on disk and this
    // process holds no handle on it.
    connection->closeDatabase();
}

// Writability is judged by creating a real file rather than by reading permission bits. That way
// root, which permission bits do not stop, and the immutable attribute are both taken into
// account.
bool isWritableDirectory(const QString& directory)
{
    QFile probe(directory + QStringLiteral("/probe"));
    // Only a probe that was created is removed, so the directory keeps only what the test put
    // there.
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable)
        probe.remove();
    return writable;
}

// Read-only permissions do not stop root; the immutable attribute does.
bool lockDirectory(const QString& directory)
{
    // Read and execute for the owner only: entries can still be listed and opened, but none can be
    // created, renamed or removed. That is enough for an unprivileged user.
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // chattr +i is tried only when the permissions did not take effect, as for root. Its result is
    // ignored because the probe below decides.
    if (isWritableDirectory(directory))
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), directory});
    // Returns true only if a file can no longer be created; the caller skips the case otherwise.
    return !isWritableDirectory(directory);
}

// Type and bytes of every column of the rows with an id above 900000, as SQLite holds them.
QStringList storedOddRows(SqliteConnection& connection, const QString& table, const QStringList& columns)
{
    QStringList parts;
    // Each column becomes typeof(col) || ':' || hex(col), and the columns are joined with spaces.
    // hex() turns an integer into its text first and gives an empty string for NULL, so id 900001
    // and a NULL column read "integer:393030303031 null:". A blob read back as text, or an integer
    // rounded through a double, therefore shows up as a different string.
    for (const QString& column : columns)
        parts.append(QStringLiteral("typeof(%1) || ':' || hex(%1)").arg(column));
    QSqlQuery query(connection.getDatabase());
    QStringList rows;
    // The id filter keeps only the rows a test inserted itself, with ids from 900001, and leaves
    // out the generated rows. Ordering by id makes two lists comparable element by element.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE id > 900000 ORDER BY id").arg(parts.join(QStringLiteral(" || ' ' || ")), table)))
        return {query.lastError().text()};
    while (query.next())
        rows.append(query.value(0).toString());
    return rows;
}

// A second run on what a killed run left goes through and leaves nothing beside the file.
bool convertsAgain(const QString& database, const QString& config)
{
    // Started in place with no output option, the same way the killed run was started.
    const ToolRun run = runConverter({database, config});
    if (run.exitCode != 0) {
        // Printed so that a failure shows the converter's own reason and not just a false result.
        qWarning() << run.standardOutput;
        return false;
    }
    // Any SQLite companion file left after a successful run counts as a failure, not only a
    // journal.
    for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(database + suffix))
            return false;
    }
    // The file must end at the current schema version; the connection is a temporary that lives
    // only for this expression.
    return openDatabase(database)->getDatabaseVersionInfo() == databaseSchemaVersionNumber;
}

// `file` of `directory` under the name `how` says: its own, through "./", or a symbolic or hard
// link made for it; empty when the link could not be made.
QString anotherName(const QTemporaryDir& directory, const QString& file, const QString& how)
{
    // Each kind of link gets this one name, so a test can make at most one link.
    const QString link = directory.filePath(QStringLiteral("linked.db"));
    // "/./" keeps the same file under a different string, so the converter cannot tell that two
    // names are one file by comparing their paths.
    if (how == QLatin1String("dot"))
        return directory.path() + QStringLiteral("/./") + file;
    // On Unix QFile::link makes a symbolic link. An empty result on failure makes the caller's
    // QVERIFY(!output.isEmpty()) stop the test instead of running it on the wrong name.
    if (how == QLatin1String("symlink"))
        return QFile::link(directory.filePath(file), link) ? link : QString();
    // A hard link made with POSIX link() gives the same file a second name that neither the path
    // text nor resolving symbolic links reveals.
    if (how == QLatin1String("hardlink"))
        return ::link(QFile::encodeName(directory.filePath(file)).constData(), QFile::encodeName(link).constData()) == 0 ? link : QString();
    // Any other word, "name" in the data tables, gives the file's plain path.
    return directory.filePath(file);
}

void unlockDirectory(const QString& directory)
{
    // The directory exists only in the read-only case; the "directory" kind never creates
    // "locked".
    if (QFileInfo::exists(directory)) {
        // chattr -i runs whatever lockDirectory did, and its exit status is ignored. The write bit
        // is restored afterwards so that the temporary directory can delete the tree.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), directory});
        QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace

// Each test starts the converter as a separate process on files in a fresh directory. It judges
// the run only by its exit code, what it prints, and the files it leaves behind.
class tst_DatabaseConverterRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void versionOptionPrintsVersion();
    void earlyStops_data();
    void earlyStops();
    void unreadableSourceIsNeverReplaced_data();
    void unreadableSourceIsNeverReplaced();
    void headerThatLiesIsRefused_data();
    void headerThatLiesIsRefused();
    void missingConfigurationIsReported();
    void convertsInPlaceAndKeepsBackup();
    void replacesAnOldBackup();
    void permissionsAndOwnerAreKept_data();
    void permissionsAndOwnerAreKept();
    void outputOptionLeavesSourceUntouched_data();
    void outputOptionLeavesSourceUntouched();
    void outputOverAFileTheRunReadsIsRefused_data();
    void outputOverAFileTheRunReadsIsRefused();
    void outputThatIsTheSourceConvertsInPlace_data();
    void outputThatIsTheSourceConvertsInPlace();
    void currentVersionIsRefused_data();
    void currentVersionIsRefused();
    void secondRunKeepsTheBackupOfTheOldDatabase();
    void damagedSourceStopsTheRun();
    void checkSummarisesTheQuickCheck();
    void keyCountersArriveWhateverTheTableOrder();
    void checkReportsWithoutWriting_data();
    void checkReportsWithoutWriting();
    void checkStopsWhereTheRunStops_data();
    void checkStopsWhereTheRunStops();
    void newTablesPerVersion_data();
    void newTablesPerVersion();
    void progressLinesForFourThousandRows();
    void indexGrowsWithTheRows();
    void unknownAndInternalTablesAreCarriedAcross();
    void oddColumnNamesArrive();
    void tableWithADotInItsNameArrives();
    void failedRowsAreReported();
    void refusedRowLeavesTheRestOfItsChunk();
    void storedValuesArriveUnchanged_data();
    void storedValuesArriveUnchanged();
    void convertedTablesCarryStoredValues_data();
    void convertedTablesCarryStoredValues();
    void unwritableDestinationStaysIntact_data();
    void unwritableDestinationStaysIntact();
    void killedRunLeavesOldOrNewDatabase();
    void killedRunsFolderIsRemovedByTheNextRun();
    void heldFolderIsKeptWhateverItsProcessId();
    void staleFolderCleanupNeverFollowsALink();
    void stoppedChecksFolderIsRemovedByTheNextCheck();

private:
    QString path(const QString& name) const { return directory_->filePath(name); }
    bool writeDamagedSample();

    // Held through a pointer so that init() can put a new directory in place before each test and
    // each data row.
    std::unique_ptr<QTemporaryDir> directory_;
};

void tst_DatabaseConverterRuns::initTestCase()
{
    // The driver must be registered before openDatabase is used in this process, which every test
    // that inspects a file does.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_DatabaseConverterRuns::init()
{
    // Replacing the pointer deletes the previous QTemporaryDir, and with it every file the
    // previous row left. Names such as quorin.db and quorin.db.backup therefore start out free in
    // each row.
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
}

void tst_DatabaseConverterRuns::versionOptionPrintsVersion()
{
    // --version stops before any file is read, so no sample is generated.
    const ToolRun run = runConverter({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    // Trimmed, so only the text is compared and not its line ending.
    QCOMPARE(run.standardOutput.trimmed(), QByteArray("DatabaseConverter 1.19"));
}

void tst_DatabaseConverterRuns::earlyStops_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expectedOutput");
    QTest::addColumn<bool>("expectBackup");

    // The names here are relative and are made absolute in the test, because the directory only
    // exists once init() has run.
    QTest::newRow("no arguments") << QStringList() << copyMessage << false;
    // absent.db is never created; only quorin.db and config.db exist in the directory.
    QTest::newRow("source missing on disk") << QStringList{"absent.db", "config.db"} << copyMessage << false;
    // With a source but no configuration, the run prints nothing, yet the backup exists
    // afterwards: the copy comes before the missing argument stops it.
    QTest::newRow("only a source") << QStringList{"quorin.db"} << QByteArray() << true;
}

void tst_DatabaseConverterRuns::earlyStops()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expectedOutput);
    QFETCH(bool, expectBackup);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 12, 10));
    // Each name is rewritten in place through the reference, so arguments ends up holding full
    // paths.
    for (QString& argument : arguments)
        argument = path(argument);

    const ToolRun run = runConverter(arguments);
    QCOMPARE(run.exitCode, 255);
    QCOMPARE(run.standardOutput, expectedOutput);
    QCOMPARE(QFile::exists(path("quorin.db.backup")), expectBackup);
}

void tst_DatabaseConverterRuns::unreadableSourceIsNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another key") << "key";
    QTest::newRow("not a database") << "garbage";
}

void tst_DatabaseConverterRuns::unreadableSourceIsNeverReplaced()
{
    QFETCH(QString, kind);
    const QString source = path("quorin.db");
    const QString config = path("config.db");
    QVERIFY(generateSample(path("unused.db"), config, 12, 10));
    if (kind == QLatin1String("key")) {
        // The source is generated under a key given through the environment, so it is a
        // well-formed database that the converter's key does not open. The configuration the run
        // is given comes from the other sample.
        QVERIFY(generateSample(source, path("other-config.db"), 12, 10, {},
                               {QStringLiteral("QUORIN_DATABASE_KEY=0123456789abcdef0123456789abcdef")}));
    } else {
        // Random bytes with nothing of a database in them; the file is never opened through SQLite
        // before the run.
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 64 KiB of uninitialised storage, which is filled byte by byte just below.
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        for (char& byte : noise)
            byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
        file.write(noise);
    }
    // Captured before the run, so the comparison afterwards proves the file is unchanged byte for
    // byte.
    const QByteArray before = fileContent(source);

    const ToolRun run = runConverter({source, config});
    QCOMPARE(run.exitCode, 255);
    // The message names the source, not the configuration, which opens without trouble here.
    QCOMPARE(run.standardOutput, notOpenedMessage(source));
    QCOMPARE(fileContent(source), before);
}

void tst_DatabaseConverterRuns::headerThatLiesIsRefused_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("sqlcipher3");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("reason");

    // Every case is added twice, once for a normal run and once for --check, with the mode as the
    // start of the row name.
    for (const bool check : {false, true}) {
        const char* const mode = check ? "--check, " : "run, ";
        for (const int pageSize : {512, 1024, 2048}) {
            // Offset 16 of SQLite's header holds the page size as two big-endian bytes. pageSize
            // >> 8 followed by a zero byte gives 02 00 for 512, 04 00 for 1024 and 08 00 for 2048.
            QTest::newRow(qPrintable(mode + QStringLiteral("%1-byte pages").arg(pageSize)))
                << check << false << 16 << QByteArray(1, char(pageSize >> 8)).append('\0')
                << QStringLiteral("page 1 names %1-byte pages where its cipher's pages are 4096 bytes").arg(pageSize).toUtf8();
        }
        // Offset 20 of the header is the count of reserved bytes at the end of each page; here it
        // is set to 48.
        QTest::newRow(qPrintable(mode + QStringLiteral("48 reserved bytes")))
            << check << false << 20 << QByteArray(1, char(48)) << QByteArray("page 1 reserves 48 bytes a page where its cipher needs 80");
        // The old-format sample gets 02 00 at offset 16, that is 512-byte pages, against the 1024
        // its cipher uses.
        QTest::newRow(qPrintable(mode + QStringLiteral("SQLCipher 3 file, 512-byte pages")))
            << check << true << 16 << QByteArray("\x02\x00", 2)
            << QByteArray("page 1 names 512-byte pages where its cipher's pages are 1024 bytes");
    }
}

void tst_DatabaseConverterRuns::headerThatLiesIsRefused()
{
    // SQLite takes page size and reserve from page 1, SQLCipher keeps its own: a file whose header
    // names others, behind a valid HMAC, would have the cipher read past SQLite's pages.
    QFETCH(bool, check);
    // sqlcipher3 picks both the kind of sample and how page 1 is rewritten; old-format samples are
    // generated as version 0, as in the other old-format rows here.
    QFETCH(bool, sqlcipher3);
    QFETCH(int, offset);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, reason);
    const QString source = path("quorin.db");
    const QString config = path("config.db");
    QVERIFY(generateSample(source, config, sqlcipher3 ? 0 : 18, 20,
                           sqlcipher3 ? QStringList{QStringLiteral("--sqlcipher3")} : QStringList{}));
    // The field is written into page 1 at the header offset. The last argument tells the helper
    // which cipher format the file is in.
    QVERIFY(rewriteFirstPage(source, offset, field, sqlcipher3));
    const QByteArray before = fileContent(source);

    const ToolRun run = check ? runConverter({QStringLiteral("--check"), source, config}) : runConverter({source, config});
    QCOMPARE(run.exitCode, 255);
    // Both streams are joined because the reason may come on either. Exactly one newline in total
    // means the refusal is one line with nothing else printed.
    const QByteArray output = run.standardOutput + run.standardError;
    QCOMPARE(output.count('\n'), 1);
    // The reason must follow the source's path and a colon, so it names which file lied.
    QVERIFY2(output.contains(source.toUtf8() + ": " + reason), output);
    QCOMPARE(fileContent(source), before);
    // Hidden files count too, so a leftover journal or temporary file would show. The list is
    // sorted by name, the QDir default, which is the order of the expected list.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"config.db", "quorin.db"}));
}

void tst_DatabaseConverterRuns::missingConfigurationIsReported()
{
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 12, 10));
    const QByteArray before = fileContent(path("quorin.db"));

    const ToolRun run = runConverter({path("quorin.db"), path("nowhere.db")});
    QCOMPARE(run.exitCode, 255);
    // The message names the configuration path that could not be opened.
    QCOMPARE(run.standardOutput, notOpenedMessage(path("nowhere.db")));
    // Opening a missing SQLite file normally creates it; the run must not leave an empty
    // configuration behind.
    QVERIFY(!QFile::exists(path("nowhere.db")));
    QCOMPARE(fileContent(path("quorin.db")), before);
}

void tst_DatabaseConverterRuns::convertsInPlaceAndKeepsBackup()
{
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 12, 100));
    const QByteArray original = fileContent(path("quorin.db"));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // A successful conversion prints nothing at all.
    QCOMPARE(run.standardOutput, QByteArray());
    // The backup must be the source's bytes from before the run, not a copy re-encrypted or
    // rewritten by it.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
    auto converted = openDatabase(path("quorin.db"));
    QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
}

void tst_DatabaseConverterRuns::replacesAnOldBackup()
{
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 16, 10));
    // A leftover backup from some earlier time, holding no database at all, which the run must
    // overwrite.
    QFile stale(path("quorin.db.backup"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale backup");
    stale.close();
    const QByteArray original = fileContent(path("quorin.db"));

    QCOMPARE(runConverter({path("quorin.db"), path("config.db")}).exitCode, 0);
    // Unlike currentVersionIsRefused, where an existing backup is kept, a source that needs
    // converting replaces the backup with its own bytes.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
}

void tst_DatabaseConverterRuns::permissionsAndOwnerAreKept_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("temporaryFolder");
    // An empty temporary folder leaves TMPDIR as the test runs with it.
    QTest::newRow("in place") << true << QString();
    QTest::newRow("with an output") << false << QString();
    // The new file is built in a temporary folder; on another file system it cannot be renamed
    // into place and is copied there instead.
    QTest::newRow("with an output, built on another file system") << false << QStringLiteral("/dev/shm");
}

void tst_DatabaseConverterRuns::permissionsAndOwnerAreKept()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, temporaryFolder);
    struct stat folderStatus;
    struct stat testStatus;
    // The case is skipped unless both stat calls succeed and /dev/shm lies on another device than
    // the test directory. path(".") stands for the test directory itself.
    if (!temporaryFolder.isEmpty()
        && (::stat(QFile::encodeName(temporaryFolder).constData(), &folderStatus) != 0
            || ::stat(QFile::encodeName(path(".")).constData(), &testStatus) != 0 || folderStatus.st_dev == testStatus.st_dev))
        QSKIP("no temporary folder on another file system");
    const QString database = path("quorin.db");
    QVERIFY(generateSample(database, path("config.db"), 12, 10));
    // Mode 0640, a pattern no default umask produces, so a file the run creates with default
    // rights would not match it.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(database, mode));
    // Only a privileged run can hand the file to another owner, and only then must the copies follow.
    const bool privileged = ::geteuid() == 0;
    // Any number will do: chown accepts ids that no account holds.
    constexpr uint owner = 4321;
    if (privileged)
        QCOMPARE(::chown(QFile::encodeName(database).constData(), owner, owner), 0);

    const QString converted = inPlace ? database : path("out.db");
    const QStringList options = inPlace ? QStringList() : QStringList{QStringLiteral("-o"), converted};
    // TMPDIR moves the folder in which the converter builds the new file.
    const ToolRun run = runTool(converterPath(), QStringList{database, path("config.db")} + options,
                                temporaryFolder.isEmpty() ? QStringList() : QStringList{QStringLiteral("TMPDIR=") + temporaryFolder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(openDatabase(converted)->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    // The mask keeps only the owner, group and other bits. It drops the *User flags, which
    // describe what this process may do rather than the file's mode.
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The backup beside the source is checked in the output case too, so with -o the run must
    // still leave one, with the source's mode and owner.
    for (const QString& file : {database + QStringLiteral(".backup"), converted}) {
        const QFileInfo info(file);
        QCOMPARE(info.permissions() & everyone, mode);
        if (privileged) {
            QCOMPARE(info.ownerId(), owner);
            QCOMPARE(info.groupId(), owner);
        }
    }
}

void tst_DatabaseConverterRuns::outputOptionLeavesSourceUntouched_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("over an older output") << false;
    // An output that is a symbolic link stays one; the file it names gets the new database.
    QTest::newRow("through a symbolic link") << true;
}

void tst_DatabaseConverterRuns::outputOptionLeavesSourceUntouched()
{
    QFETCH(bool, throughLink);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 7, 50));
    // Through the link, out.db is the link and older.db the file it names, which is where the new
    // database must land.
    const QString written = throughLink ? path("older.db") : path("out.db");
    QFile previous(written);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("an older output");
    previous.close();
    if (throughLink)
        QVERIFY(QFile::link(written, path("out.db")));
    const QByteArray original = fileContent(path("quorin.db"));

    // The output is always named out.db, whether that is a plain file or the link.
    const ToolRun run = runConverter({path("quorin.db"), path("config.db"), QStringLiteral("-o"), path("out.db")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(fileContent(path("quorin.db")), original);
    // The link must stay a link, so the run writes through it rather than replacing the link with
    // a new file.
    QCOMPARE(QFileInfo(path("out.db")).isSymLink(), throughLink);
    // The file the link names is opened, so this proves the new database went there.
    auto output = openDatabase(written);
    QCOMPARE(output->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
}

void tst_DatabaseConverterRuns::outputOverAFileTheRunReadsIsRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    // The configuration and the backup are both files the run reads; an output over either would
    // destroy what the run still needs.
    for (const char* file : {"config.db", "quorin.db.backup"}) {
        // addRow takes printf-style arguments, so the file's name becomes part of the row name.
        QTest::addRow("%s by its name", file) << file << "name";
        QTest::addRow("%s through ./", file) << file << "dot";
    }
    QTest::newRow("config.db through a symbolic link") << "config.db" << "symlink";
    QTest::newRow("config.db through a hard link") << "config.db" << "hardlink";
}

// The configuration database, and the backup the conversion makes and reads.
void tst_DatabaseConverterRuns::outputOverAFileTheRunReadsIsRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 12, 10));
    // The backup does not exist yet at this point; it is refused as the file the conversion would
    // make and then read.
    const QString output = anotherName(*directory_, file, name);
    QVERIFY(!output.isEmpty());
    // The expected message names the configuration by its path, and describes the backup as the
    // one the conversion reads.
    const QByteArray readFile = file == QLatin1String("config.db")
        ? "the configuration database " + path("config.db").toUtf8()
        : "the backup " + path("quorin.db.backup").toUtf8() + " the conversion reads";
    // System adds entries such as broken links, which Files alone leaves out, so a leftover link
    // would show up too.
    const QStringList before = QDir(directory_->path()).entryList(QDir::Files | QDir::System);
    const QByteArray database = fileContent(path("quorin.db"));
    const QByteArray config = fileContent(path("config.db"));

    // A normal run and --check must both refuse before they write anything.
    for (const QStringList& mode : {QStringList(), QStringList{QStringLiteral("--check")}}) {
        const ToolRun run = runConverter(mode + QStringList{path("quorin.db"), path("config.db"), QStringLiteral("-o"), output});
        QCOMPARE(run.exitCode, 255);
        QCOMPARE(run.standardOutput, QByteArray());
        // The refusal goes to standard error as a single line that ends with "nothing was
        // changed".
        QCOMPARE(run.standardError, "output " + output.toUtf8() + " is " + readFile + "; nothing was changed\r\n");
        // Every file as it was, and no backup made.
        QCOMPARE(fileContent(path("config.db")), config);
        QCOMPARE(fileContent(path("quorin.db")), database);
        QCOMPARE(QDir(directory_->path()).entryList(QDir::Files | QDir::System), before);
        // Only the symlink row made a link; the output name must still be exactly what it was.
        QCOMPARE(QFileInfo(output).isSymLink(), name == QLatin1String("symlink"));
    }
}

void tst_DatabaseConverterRuns::outputThatIsTheSourceConvertsInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("by its name") << "name";
    QTest::newRow("through ./") << "dot";
    QTest::newRow("through a symbolic link") << "symlink";
    QTest::newRow("through a hard link") << "hardlink";
}

void tst_DatabaseConverterRuns::outputThatIsTheSourceConvertsInPlace()
{
    QFETCH(QString, name);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 12, 10));
    const QString output = anotherName(*directory_, QStringLiteral("quorin.db"), name);
    QVERIFY(!output.isEmpty());
    const QByteArray original = fileContent(path("quorin.db"));

    // The output is the source under another name, so the run has to notice that it converts in
    // place.
    const ToolRun run = runConverter({path("quorin.db"), path("config.db"), QStringLiteral("-o"), output});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray());
    // The backup is taken from the source as it was before, just as with no output option.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
    // Converted in place: every name of the file sees the new database.
    QCOMPARE(openDatabase(path("quorin.db"))->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
    // Every name reaches the same bytes, so the run wrote into the file itself rather than
    // replacing one of its names.
    QCOMPARE(fileContent(output), fileContent(path("quorin.db")));
    QCOMPARE(QFileInfo(output).isSymLink(), name == QLatin1String("symlink"));
}

void tst_DatabaseConverterRuns::currentVersionIsRefused_data()
{
    QTest::addColumn<QStringList>("generatorOptions");
    QTest::addColumn<bool>("withOutput");
    // Each cipher format is tried both in place and with -o, since either could take another path
    // through the run.
    QTest::newRow("in place") << QStringList() << false;
    QTest::newRow("with -o") << QStringList() << true;
    QTest::newRow("SQLCipher 3 format, in place") << QStringList{QStringLiteral("--sqlcipher3")} << false;
    QTest::newRow("SQLCipher 3 format, with -o") << QStringList{QStringLiteral("--sqlcipher3")} << true;
}

// A database that is already current is left as it is, and so is the backup of the database it
// was converted from: it is the only copy of the old database and of the rows the new one refused.
void tst_DatabaseConverterRuns::currentVersionIsRefused()
{
    QFETCH(QStringList, generatorOptions);
    QFETCH(bool, withOutput);
    // Version 19 is the schema version the expected message calls current.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 19, 10, generatorOptions));
    const QByteArray original = fileContent(path("quorin.db"));
    // A backup made by an earlier conversion, which a refused run must leave exactly as it is.
    const QByteArray oldBackup("the backup of the database before its conversion");
    {
        QFile backup(path("quorin.db.backup"));
        QVERIFY(backup.open(QIODevice::WriteOnly));
        QCOMPARE(backup.write(oldBackup), qint64(oldBackup.size()));
    }

    QStringList arguments{path("quorin.db"), path("config.db")};
    if (withOutput)
        arguments << QStringLiteral("-o") << path("out.db");
    const ToolRun run = runConverter(arguments);
    QCOMPARE(run.exitCode, 255);
    // The exact refusal line, with the schema version, on standard output.
    QCOMPARE(run.standardOutput, QByteArray("database ") + path("quorin.db").toUtf8()
                                     + QByteArray(": it is already at schema version 19; nothing was changed\r\n"));
    QCOMPARE(fileContent(path("quorin.db")), original);
    QCOMPARE(fileContent(path("quorin.db.backup")), oldBackup);
    // With -o and nothing to convert, no output file may appear.
    QVERIFY(!QFile::exists(path("out.db")));
}

// An installer that runs the tool twice keeps the backup of the old database.
void tst_DatabaseConverterRuns::secondRunKeepsTheBackupOfTheOldDatabase()
{
    // Version 2 is the lowest version generated here, so the first run goes through several
    // conversions.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 2, 20));
    const QByteArray original = fileContent(path("quorin.db"));
    QCOMPARE(runConverter({path("quorin.db"), path("config.db")}).exitCode, 0);
    const QByteArray converted = fileContent(path("quorin.db"));

    // The second run finds the current version and stops with 255.
    const ToolRun again = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(again.exitCode, 255);
    // Still the backup of the version-2 database, not a copy of the converted one.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
    QCOMPARE(fileContent(path("quorin.db")), converted);
}

// A sample of version 2 with 200 bytes of a page three quarters into the file overwritten, inside
// the record sets: the page fails its integrity check when it is read.
bool tst_DatabaseConverterRuns::writeDamagedSample()
{
    // 20,000 rows, as the damaged row of checkReportsWithoutWriting also uses, so the damage falls
    // among the record sets.
    if (!generateSample(path("quorin.db"), path("config.db"), 2, 20000))
        return false;
    QFile file(path("quorin.db"));
    // The chain stops at the first step that fails, so false means the file could not be opened,
    // positioned or fully written. size * 3 / 4 multiplies first and in 64 bits: a 4,000,000-byte
    // file is hit at byte 3,000,000.
    return file.open(QIODevice::ReadWrite) && file.seek(file.size() * 3 / 4) && file.write(QByteArray(200, '\xAA')) == 200;
}

void tst_DatabaseConverterRuns::damagedSourceStopsTheRun()
{
    QVERIFY(writeDamagedSample());
    const QByteArray damaged = fileContent(path("quorin.db"));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 255);
    // The run stops at the first table it cannot read and says that nothing was replaced.
    QCOMPARE(run.standardOutput,
             QByteArray("table record_set could not be read: database disk image is malformed; nothing was replaced\r\n"));
    QCOMPARE(fileContent(path("quorin.db")), damaged);
    // The backup is made before the damage is met, so it matches the damaged file and not a
    // repaired one.
    QCOMPARE(fileContent(path("quorin.db.backup")), damaged);
    // Nothing was written beside them: the database, its backup and the configuration only.
    QCOMPARE(QDir(directory_->path()).entryList(QDir::Files).size(), 3);
}

// A damaged table makes SQLite's quick check list a hundred problems: the check names how many per
// table and shows the first few, on one line.
void tst_DatabaseConverterRuns::checkSummarisesTheQuickCheck()
{
    QVERIFY(writeDamagedSample());
    const ToolRun run = runConverter({QStringLiteral("--check"), path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 255);
    // Lines are split on CR LF and empty pieces are dropped, so a trailing line ending adds no
    // line.
    const QStringList lines = QString::fromUtf8(run.standardOutput).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Exactly one line may start with the quick-check prefix, however many problems SQLite lists.
    const QStringList quickCheck = lines.filter(QRegularExpression(QStringLiteral("^SQLite quick check: ")));
    QCOMPARE(quickCheck.size(), 1);
    // The summary has a count, the table with its own count in brackets, and then exactly three
    // problems separated by "; ".
    QVERIFY2(QRegularExpression(QStringLiteral("^SQLite quick check: \\d+ problems \\(record_set \\d+\\); the first 3: [^;]+; [^;]+; [^;]+$"))
                 .match(quickCheck.first())
                 .hasMatch(),
             qPrintable(quickCheck.first()));
    // A bound rather than an exact count keeps the other check lines free to change, while still
    // catching a list of every problem.
    QVERIFY2(lines.size() < 40, run.standardOutput.constData());
}

void tst_DatabaseConverterRuns::keyCountersArriveWhateverTheTableOrder()
{
    // Below version 7 "program" loses AUTOINCREMENT in the new database, so the target has no
    // counter table yet when the old one comes right after "program" in the old database.
    writeHandMadeDatabase(path("quorin.db"),
                          {QStringLiteral("CREATE TABLE program (id INTEGER PRIMARY KEY AUTOINCREMENT, program_name TEXT)"),
                           QStringLiteral("CREATE TABLE custom_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT)"),
                           QStringLiteral("INSERT INTO custom_notes (note) VALUES ('a'), ('b'), ('c')"),
                           QStringLiteral("DELETE FROM custom_notes WHERE id = 3")},
                          6);
    // Only config.db is wanted from this sample; its database goes unused, and the hand-made
    // quorin.db is converted instead.
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 6, 1));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray());
    auto converted = openDatabase(path("quorin.db"));
    // Keys 1 to 3 were handed out and 3 was then deleted. The counter still says 3, so it came
    // across from the old sqlite_sequence and was not worked out again from the highest key left.
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("seq")).fromTable(QStringLiteral("sqlite_sequence"))
                                             .whereColumn(QStringLiteral("name")).equals(QStringLiteral("custom_notes"))).toInt(),
             3);
}

void tst_DatabaseConverterRuns::checkReportsWithoutWriting_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("generatorOptions");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");

    // Each line of the data must appear somewhere in the output; neither the order nor the other
    // lines are checked.
    QTest::newRow("version 6") << 6 << QStringList() << false << 0
                               << QStringList{"schema version: 6 (would be converted to 19)",
                                              "RecordingV4, text kept",
                                              "tables to be added: chamber_has_subscribed_signal, mail_recipient, "
                                              "chamber_has_signal_delay, user_has_security_question",
                                              "new schema: ok", "SQLCipher integrity check: ok",
                                              "SQLite quick check: ok", "result: the conversion would go through"};
    // The old cipher format has no version table and reads as version 0.
    QTest::newRow("old cipher format") << 0 << QStringList{"--sqlcipher3"} << false << 0
                                       << QStringList{"schema version: 0 (would be converted to 19)",
                                                      "result: the conversion would go through"};
    // Nothing to convert counts as a failed check, with exit code 255.
    QTest::newRow("current version") << 19 << QStringList() << false << 255
                                     << QStringList{"schema version: 19 (current)",
                                                    "result: the conversion would not go through: schema version 19 "
                                                    "needs no conversion"};
    // Both the read error and the cipher's own integrity check must name the damage.
    QTest::newRow("damaged page") << 2 << QStringList() << true << 255
                                  << QStringList{"could not be read: database disk image is malformed",
                                                 "SQLCipher integrity check: HMAC verification failed for page",
                                                 "result: the conversion would not go through: table record_set "
                                                 "could not be read"};
}

void tst_DatabaseConverterRuns::checkReportsWithoutWriting()
{
    QFETCH(int, version);
    QFETCH(QStringList, generatorOptions);
    QFETCH(bool, damaged);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    // A damaged sample gets the 20,000 rows of writeDamagedSample, so the overwritten bytes fall
    // in the same kind of page.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), version, damaged ? 20000 : 50, generatorOptions));
    // The same damage as writeDamagedSample, done inline so that the generator options of this row
    // are kept.
    if (damaged) {
        QFile file(path("quorin.db"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(file.size() * 3 / 4));
        QCOMPARE(file.write(QByteArray(200, '\xAA')), qint64(200));
    }
    const QByteArray database = fileContent(path("quorin.db"));
    const QByteArray config = fileContent(path("config.db"));

    const ToolRun run = runConverter({QStringLiteral("--check"), path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, exitCode);
    // Each expected line is checked as a substring, with the whole output shown on failure.
    for (const QString& line : lines)
        QVERIFY2(run.standardOutput.contains(line.toUtf8()), run.standardOutput.constData());
    // Nothing written: both files as they were, no backup beside them.
    QCOMPARE(fileContent(path("quorin.db")), database);
    QCOMPARE(fileContent(path("config.db")), config);
    // --check must not make the backup that a normal run makes first.
    QVERIFY(!QFile::exists(path("quorin.db.backup")));
}

void tst_DatabaseConverterRuns::checkStopsWhereTheRunStops_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("problem");

    // The record sets come first, with their index.
    QTest::newRow("an old table named like a new index")
        << 9 << "CREATE TABLE record_set_recording_time (id INTEGER PRIMARY KEY, note TEXT)"
        << "table record_set_recording_time could not be created: there is already an index named record_set_recording_time";
    // SQLite's names are alike in any letter case.
    QTest::newRow("the same in other letters")
        << 9 << "CREATE TABLE Record_Set_Recording_Time (id INTEGER PRIMARY KEY)"
        << "table Record_Set_Recording_Time could not be created: there is already an index named Record_Set_Recording_Time";
    // Version 14 lacks mail_recipient, as newTablesPerVersion lists, so the run creates it under
    // its lowercase name and meets the old table, which SQLite counts as the same name.
    QTest::newRow("an old table named like a table the version lacks, in other letters")
        << 14 << "CREATE TABLE Mail_Recipient (id INTEGER PRIMARY KEY)"
        << "table mail_recipient could not be created: table \"mail_recipient\" already exists";
}

void tst_DatabaseConverterRuns::checkStopsWhereTheRunStops()
{
    QFETCH(int, version);
    QFETCH(QString, statement);
    QFETCH(QString, problem);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), version, 20));
    {
        // The statement is added to the generated sample, and the connection closes at the end of
        // the block, before the converter runs.
        auto source = openDatabase(path("quorin.db"));
        QSqlQuery query(source->getDatabase());
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    const QByteArray original = fileContent(path("quorin.db"));

    const ToolRun check = runConverter({QStringLiteral("--check"), path("quorin.db"), path("config.db")});
    QCOMPARE(check.exitCode, 255);
    // The check reports the problem on its "new schema:" line, with the same text the run gives.
    QVERIFY2(check.standardOutput.contains(("new schema: " + problem + "\r\n").toUtf8()), check.standardOutput.constData());
    // The result line must come last and repeat the problem, so the check stops where the run
    // would.
    QVERIFY2(check.standardOutput.endsWith(("result: the conversion would not go through: " + problem + "\r\n").toUtf8()),
             check.standardOutput.constData());

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 255);
    // The run stops with just the problem and the words "nothing was replaced".
    QCOMPARE(run.standardOutput, (problem + "; nothing was replaced\r\n").toUtf8());
    QCOMPARE(fileContent(path("quorin.db")), original);
}

void tst_DatabaseConverterRuns::newTablesPerVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("generatorOptions");
    QTest::addColumn<QStringList>("addedTables");
    QTest::addColumn<QString>("versionRows");

    // The tables later versions add, in the order they came. Each version below keeps the tail it
    // still lacks: mid(1) drops the first, so version 5 gets four tables and version 16 gets only
    // the last.
    const QStringList all = {"user_recording_config", "chamber_has_subscribed_signal", "mail_recipient",
                             "chamber_has_signal_delay", "user_has_security_question"};
    // The old cipher format reads as version 0; its version history is just the row the run adds.
    QTest::newRow("0, old cipher format") << 0 << QStringList{"--sqlcipher3"} << all << QString("19");
    // The generator writes a history row for each version up to 4, and the run appends 19.
    QTest::newRow("4") << 4 << QStringList() << all << QString("1,2,3,4,19");
    QTest::newRow("5") << 5 << QStringList() << QStringList(all.mid(1)) << QString("1,2,3,4,5,19");
    // An empty history means the rows are not compared for this version.
    QTest::newRow("12") << 12 << QStringList() << QStringList(all.mid(1)) << QString("");
    QTest::newRow("13") << 13 << QStringList() << QStringList(all.mid(2)) << QString("");
    QTest::newRow("14") << 14 << QStringList() << QStringList(all.mid(2)) << QString("");
    QTest::newRow("15") << 15 << QStringList() << QStringList(all.mid(3)) << QString("");
    QTest::newRow("16") << 16 << QStringList() << QStringList(all.mid(4)) << QString("");
    QTest::newRow("17") << 17 << QStringList() << QStringList(all.mid(4)) << QString("");
    QTest::newRow("18") << 18 << QStringList() << QStringList() << QString("");
}

void tst_DatabaseConverterRuns::newTablesPerVersion()
{
    QFETCH(int, version);
    QFETCH(QStringList, generatorOptions);
    QFETCH(QStringList, addedTables);
    QFETCH(QString, versionRows);
    // 20 rows is enough to give every table content; only table names and the history are looked
    // at here.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), version, 20, generatorOptions));
    const QByteArray original = fileContent(path("quorin.db"));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray());

    // The backup is the original byte for byte, even where the run had to migrate the cipher
    // format, so that the older application can still open it.
    QCOMPARE(fileContent(path("quorin.db.backup")), original);
    QStringList before;
    {
        // The backup's table names are read through a separate file, backup-read.db, rather than
        // from quorin.db.backup itself.
        auto source = openCurrentFormatCopy(path("quorin.db.backup"), path("backup-read.db"));
        before = tableNames(*source);
    }
    QVERIFY(before.contains(QStringLiteral("record_set")));

    auto converted = openDatabase(path("quorin.db"));
    // The new database holds the old tables plus the ones this version lacks.
    QStringList expected = before + addedTables;
    // An old-format source has no version table, so the run adds one.
    if (version == 0)
        expected.append(databaseVersionInfoString);
    // tableNames must return a sorted list for this comparison to hold, so the expected list is
    // sorted as well.
    expected.sort();
    QCOMPARE(tableNames(*converted), expected);

    const QList<QList<QVariant>> rows = allRows(*converted, databaseVersionInfoString);
    QVERIFY(!rows.isEmpty());
    // The last history row is the one the run writes, with the version as a 64-bit integer and the
    // fixed reason text.
    QCOMPARE(rows.last(), (QList<QVariant>{qlonglong(19), QStringLiteral("Database schema updated to Version 19")}));
    // Only rows that give a history compare the version column of every row, in table order.
    if (!versionRows.isEmpty()) {
        QStringList versions;
        for (const QList<QVariant>& row : rows)
            versions.append(row.first().toString());
        QCOMPARE(versions.join(QLatin1Char(',')), versionRows);
    }
}

void tst_DatabaseConverterRuns::progressLinesForFourThousandRows()
{
    QStringList statements = {QStringLiteral("CREATE TABLE measurement (id INTEGER PRIMARY KEY, value REAL)")};
    // Row i holds value i * 0.5, so row 3 holds 1.5.
    for (int i = 1; i <= 3999; ++i)
        statements.append(QStringLiteral("INSERT INTO measurement VALUES (%1, %2)").arg(i).arg(i * 0.5));
    // The hand-made file is at version 18, the default.
    writeHandMadeDatabase(path("quorin.db"), statements);
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // Exactly two progress lines; any extra line, such as one for a pause at the end, makes the
    // comparison fail.
    QCOMPARE(run.standardOutput, QByteArray("Converting ... 50.000 %\r\nConverting ... 100.000 %\r\n"));
}

void tst_DatabaseConverterRuns::indexGrowsWithTheRows()
{
    // 1. 3,999 record sets of two recordings: their index is made with the table and grows with
    //    its rows, so no pause after the last row needs a line of its own.
    writeHandMadeDatabase(path("quorin.db"),
                          {QStringLiteral("CREATE TABLE record_set (id INTEGER PRIMARY KEY, recording_id INTEGER NOT NULL,"
                                          " record_time TIMESTAMP, signal_1 FLOAT)"),
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3999)"
                                          " INSERT INTO record_set (recording_id, record_time, signal_1)"
                                          " SELECT 1 + i % 2, strftime('%Y-%m-%dT%H:%M:%S.000Z', i, 'unixepoch'), i FROM n")});
    // The configuration sample is at version 18, matching the hand-made file's default version.
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));

    // 2. The progress lines alone; the file holds the index.
    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    // recording_id is 1 + i % 2, which alternates 2, 1, 2 and so on. The time for i = 1 is
    // 1970-01-01T00:00:01.000Z.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray("Converting ... 50.000 %\r\nConverting ... 100.000 %\r\n"));
    auto converted = openDatabase(path("quorin.db"));
    // The index must exist in the converted file and belong to record_set.
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("tbl_name")).fromTable(QStringLiteral("sqlite_master"))
                                             .whereColumn(QStringLiteral("name")).equals(QStringLiteral("record_set_recording_time"))).toString(),
             QStringLiteral("record_set"));
}

void tst_DatabaseConverterRuns::unknownAndInternalTablesAreCarriedAcross()
{
    // SQLite keeps the CREATE statement's text as written in sqlite_master, so the converted table
    // must be made from this very text.
    const QString customText = QStringLiteral("CREATE TABLE custom_notes (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT, weight REAL, raw BLOB)");
    // The second row is all NULL and is then deleted, so key 2 is handed out and gone.
    writeHandMadeDatabase(path("quorin.db"),
                           {customText,
                            QStringLiteral("INSERT INTO custom_notes (note, weight, raw) VALUES ('first', 1.5, x'00ff10')"),
                            QStringLiteral("INSERT INTO custom_notes (note, weight, raw) VALUES (NULL, NULL, NULL)"),
                            QStringLiteral("DELETE FROM custom_notes WHERE id = 2"),
                            QStringLiteral("CREATE INDEX custom_notes_note ON custom_notes (note)")});
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));
    QList<QList<QVariant>> sourceRows;
    {
        auto source = openDatabase(path("quorin.db"));
        sourceRows = allRows(*source, QStringLiteral("custom_notes"));
    }

    QCOMPARE(runConverter({path("quorin.db"), path("config.db")}).exitCode, 0);

    auto converted = openDatabase(path("quorin.db"));
    // The stored statement is compared as a whole, so the converter may not rebuild the table from
    // its columns.
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("sql")).fromTable(QStringLiteral("sqlite_master"))
                                             .whereColumn(QStringLiteral("name")).equals(QStringLiteral("custom_notes"))).toString(),
             customText);
    // The remaining row arrives with its text, real and blob values.
    QCOMPARE(allRows(*converted, QStringLiteral("custom_notes")), sourceRows);
    // The sequence keeps the highest key ever handed out (2), not the highest key left (1), so a
    // deleted key is not handed out again.
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectColumn(QStringLiteral("max(seq)")).fromTable(QStringLiteral("sqlite_sequence"))
                                             .whereColumn(QStringLiteral("name")).equals(QStringLiteral("custom_notes"))).toInt(),
             2);
    // Only tables are carried across.
    QCOMPARE(converted->fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("sqlite_master"))
                                             .whereColumn(QStringLiteral("type")).equals(QStringLiteral("index"))).toInt(),
             0);
}

void tst_DatabaseConverterRuns::oddColumnNamesArrive()
{
    // Quoted names with a space, an SQL keyword, and doubled quotes that stand for one quote
    // character: the third column is named say "hi".
    writeHandMadeDatabase(path("quorin.db"),
                           {QStringLiteral(R"(CREATE TABLE "program step" ("order" INTEGER, "set point" REAL, "say ""hi""" TEXT))"),
                            QStringLiteral(R"(INSERT INTO "program step" VALUES (1, 20.5, 'a'), (2, NULL, 'b'))")});
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, QByteArray());
    auto converted = openDatabase(path("quorin.db"));
    // The order column has to be quoted in ORDER BY too, or it would be read as the keyword.
    QCOMPARE(allRows(*converted, QStringLiteral("program step"), QStringLiteral("\"order\"")),
             (QList<QList<QVariant>>{{qlonglong(1), 20.5, QStringLiteral("a")},
                                     {qlonglong(2), QVariant(QVariant::String), QStringLiteral("b")}}));
}

void tst_DatabaseConverterRuns::tableWithADotInItsNameArrives()
{
    // A dot in a name is no schema: the table's columns are read under its whole name.
    writeHandMadeDatabase(path("quorin.db"), {QStringLiteral(R"(CREATE TABLE "notes.old" (id INTEGER PRIMARY KEY, note TEXT))"),
                                               QStringLiteral(R"(INSERT INTO "notes.old" VALUES (1, 'a'), (2, NULL))")});
    // The configuration sample is at version 18, matching the hand-made file's default version.
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.standardOutput, QByteArray());
    QCOMPARE(run.exitCode, 0);
    auto converted = openDatabase(path("quorin.db"));
    // The quoted name is passed to SQLite as is. The driver hands NULL back as a null string
    // variant, which is what the expected row holds.
    QCOMPARE(converted->fetch(FixedSqlStatement(QStringLiteral(R"(SELECT id, note FROM "notes.old" ORDER BY id)"))),
             (QList<QList<QVariant>>{{qlonglong(1), QStringLiteral("a")}, {qlonglong(2), QVariant(QVariant::String)}}));
}

void tst_DatabaseConverterRuns::failedRowsAreReported()
{
    // Rows of an internal table the new database does not have cannot arrive; the run says so.
    writeHandMadeDatabase(path("quorin.db"), {QStringLiteral("CREATE TABLE plain (id INTEGER PRIMARY KEY, t TEXT)"),
                                               QStringLiteral("INSERT INTO plain VALUES (1, 'x')"),
                                               QStringLiteral("ANALYZE")});
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 18, 1));
    int statisticsRows = 0;
    {
        auto source = openDatabase(path("quorin.db"));
        // ANALYZE made sqlite_stat1, and its row count is what the refusal line must report.
        statisticsRows = allRows(*source, QStringLiteral("sqlite_stat1")).size();
    }
    // Without statistics rows the refusal line would have nothing to count.
    QVERIFY(statisticsRows > 0);

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // Only this table is refused; the whole output is this one line.
    QCOMPARE(run.standardOutput,
             QStringLiteral("table sqlite_stat1: %1 row(s) could not be carried across\r\n").arg(statisticsRows).toUtf8());
    auto converted = openDatabase(path("quorin.db"));
    // The refused internal table does not stop the ordinary table.
    QCOMPARE(allRows(*converted, QStringLiteral("plain")), (QList<QList<QVariant>>{{qlonglong(1), QStringLiteral("x")}}));
}

void tst_DatabaseConverterRuns::refusedRowLeavesTheRestOfItsChunk()
{
    // 9,000 version-2 record sets of three recordings; the new table wants a recording, and the
    // record set 6001, in the middle of the run, has none.
    writeHandMadeDatabase(path("quorin.db"),
                          {QStringLiteral("CREATE TABLE record_set (id INTEGER PRIMARY KEY, recording_id INTEGER,"
                                          " record_time TIMESTAMP, signal_1 FLOAT)"),
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000)"
                                          " INSERT INTO record_set SELECT i, CASE WHEN i = 6001 THEN NULL ELSE 1 + i % 3 END,"
                                          " strftime('%Y-%m-%dT%H:%M:%S.000Z', i, 'unixepoch'), i * 0.25 FROM n")},
                          2);
    // The configuration sample is version 2, like the hand-made record sets.
    QVERIFY(generateSample(path("unused.db"), path("config.db"), 2, 1));

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    // One refused row does not fail the run; the exit code is still 0.
    QCOMPARE(run.exitCode, 0);
    // The refusal is the last line, after the progress lines.
    QVERIFY2(run.standardOutput.endsWith("table record_set: 1 row(s) could not be carried across\r\n"),
             run.standardOutput.constData());
    // 9,000 rows give four progress lines here.
    QCOMPARE(run.standardOutput.count("Converting ... "), 4);

    // Every other record set arrived, numbered per recording in the order of the old table; the
    // refused one took its number as it went by.
    auto converted = openDatabase(path("quorin.db"));
    // recordsetId is the per-recording number the run gives, and chamber_mode is the mode it adds.
    const QList<QList<QVariant>> rows =
        converted->fetch(FixedSqlStatement(QStringLiteral("SELECT id, recordsetId, recording_id, signal_1, chamber_mode FROM record_set ORDER BY id")));
    // 9,000 rows less the refused one.
    QCOMPARE(rows.size(), 8999);
    // next holds the number each recording hands out next, counted from 0 in the old table's
    // order.
    QHash<qlonglong, qlonglong> next;
    int row = 0;
    for (qlonglong id = 1; id <= 9000; ++id) {
        // The row with no recording is counted under key 0, which no other row uses. Row 1 is
        // recording 2 with number 0, row 3 is recording 1 with number 0, and row 4 is recording 2
        // with number 1.
        const qlonglong recording = id == 6001 ? 0 : 1 + id % 3;
        const qlonglong number = next[recording]++;
        if (id == 6001)
            continue;
        // id, number and recording are qlonglong. id * 0.25 matches because multiplying by a power
        // of two is exact, and chamber_mode must be 0.
        QCOMPARE(rows.at(row), (QList<QVariant>{id, number, recording, id * 0.25, qlonglong(0)}));
        ++row;
    }
}

void tst_DatabaseConverterRuns::storedValuesArriveUnchanged_data()
{
    QTest::addColumn<int>("version");
    // Numbered per recording on the way, given a chamber mode, copied as they are.
    QTest::newRow("version 2") << 2;
    // Version 5 lies between the other two rows, so another set of conversions applies to it.
    QTest::newRow("version 5") << 5;
    QTest::newRow("version 18") << 18;
}

void tst_DatabaseConverterRuns::storedValuesArriveUnchanged()
{
    QFETCH(int, version);
    // Three generated rows, which the id filter of storedOddRows leaves out.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), version, 3));
    // The columns of record_set that are compared; the converter's added columns are not among
    // them.
    const QStringList columns = {"id", "record_time", "recording_id", "signal_1", "signal_2", "signal_3", "signal_4"};
    QStringList before;
    {
        auto source = openDatabase(path("quorin.db"));
        QSqlQuery query(source->getDatabase());
        // The odd rows borrow the recording of an existing row, so they refer to a real recording.
        QVERIFY(query.exec(QStringLiteral("SELECT recording_id FROM record_set LIMIT 1")) && query.next());
        const QString recording = query.value(0).toString();
        // Text where numbers belong, text that is not UTF-8, blobs, integers beyond a double's
        // precision, the largest real, negative zero and NULL.
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO record_set (id, record_time, recording_id, signal_1, signal_2, "
                                           "signal_3, signal_4) VALUES "
                                           "(900001, CAST(X'C0FF41' AS TEXT), %1, 'not a number', X'00FF', "
                                           "9007199254740993, -1), "
                                           "(900002, NULL, %1, -0.0, 1e308, NULL, 4294967296), "
                                           "(900003, 12345, %1, '', 'Ä 😀', '1e3', 9223372036854775807)")
                                .arg(recording)),
                 qPrintable(query.lastError().text()));
        // The stored form is taken before the run, from the source itself.
        before = storedOddRows(*source, QStringLiteral("record_set"), columns);
    }
    // All three odd rows must be stored before the run, or the comparison would prove nothing.
    QCOMPARE(before.size(), 3);

    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    auto converted = openDatabase(path("quorin.db"));
    // Type and bytes of every listed column must match, row by row.
    QCOMPARE(storedOddRows(*converted, QStringLiteral("record_set"), columns), before);
}

void tst_DatabaseConverterRuns::convertedTablesCarryStoredValues_data()
{
    QTest::addColumn<int>("version");
    // Each source version meets another set of converters for the five tables.
    for (const int version : {0, 2, 9, 13, 18})
        QTest::addRow("version %d", version) << version;
}

void tst_DatabaseConverterRuns::convertedTablesCarryStoredValues()
{
    QFETCH(int, version);
    // The columns a converter sets itself, up to the newest source version it does so for.
    struct SetColumn
    {
        // The table name as it appears in the source.
        const char* table;
        // The column the converter fills in itself.
        const char* column;
        // The newest source version for which it does so; from the next version on, the column is
        // carried and compared.
        int upTo;
    };
    // For example, chamber.is_subscribed is set for sources up to version 12, so a version-9
    // source skips it and a version-13 source compares it.
    const QList<SetColumn> setColumns = {
        {"global_settings", "max_number_of_allowed_failed_logins", 1},
        {"global_settings", "report_file_path", 8},
        {"global_settings", "resume_recordings_on_startup", 8},
        {"global_settings", "rodovoze_ip_address", 11},
        {"global_settings", "rodovoze_port", 11},
        {"global_settings", "rodovoze_num_connection_attempts", 11},
        {"global_settings", "quorin_ip_address", 13},
        {"global_settings", "quorin_port", 13},
        {"global_settings", "quorin_num_connection_attempts", 13},
        {"global_settings", "quorin_is_active", 13},
        {"global_settings", "rodovoze_is_active", 13},
        {"global_settings", "security_questions_active", 17},
        {"application_user", "number_failed_security_question_attempts", 18},
        {"application_alarm", "num_short_desc_args", 9},
        {"application_alarm", "short_desc_arg_1", 9},
        {"application_alarm", "short_desc_arg_2", 9},
        {"application_alarm", "short_desc_arg_3", 9},
        {"application_alarm", "short_desc_arg_4", 9},
        {"application_alarm", "short_desc_arg_5", 9},
        {"chamber", "is_subscribed", 12},
        {"recording", "number_of_recordsets", 18},
    };
    // Alphabetical; the expected refusal lines are built in this order.
    const QStringList tables = {"application_alarm", "application_user", "chamber", "global_settings", "recording"};
    // Text where numbers belong, text that is not UTF-8, a blob, -1, 2^32, 2^32 + 2 (2 when cut
    // to 32 bits: a program event's alarm type) and 2^63 - 1; one row each, in every column.
    const QStringList oddValues = {"'not a number'", "CAST(X'FF41' AS TEXT)", "X'00FF'", "-1", "4294967296",
                                   "4294967298", "9223372036854775807"};

    // 1. The odd rows, with ids from 900001, in every table the source accepts them.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), version, 3));
    // The source columns of each table, kept for the comparison after the run.
    QHash<QString, QStringList> columnsOf;
    {
        auto source = openDatabase(path("quorin.db"));
        QSqlQuery query(source->getDatabase());
        // Foreign keys are off on this connection, so odd values in key columns are stored rather
        // than refused.
        QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        for (const QString& table : tables) {
            // Each table must have an id column, since the odd rows are told apart by it.
            const QStringList columns = source->getColumnNames(table);
            QVERIFY2(columns.contains(QStringLiteral("id")), qPrintable(table));
            // Row i puts odd value i into every column except id, which is 900001 + i.
            for (int i = 0; i < oddValues.size(); ++i) {
                QStringList values;
                for (const QString& column : columns)
                    values.append(column == QLatin1String("id") ? QString::number(900001 + i) : oddValues.at(i));
                // The result is not checked, because a table may refuse a row on its own
                // constraints. The check below allows one such refusal.
                query.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            }
            // Recorded even when some rows were refused, since the comparison below works from
            // what was stored.
            columnsOf.insert(table, columns);
            // At least six of the seven rows must be stored.
            QVERIFY2(storedOddRows(*source, table, columns).size() >= oddValues.size() - 1, qPrintable(table));
        }
    }

    // 2. Every carried cell arrives with its type and bytes; a row the new table refuses is
    //    missing and counted.
    const ToolRun run = runConverter({path("quorin.db"), path("config.db")});
    QCOMPARE(run.exitCode, 0);
    // The backup holds the source exactly, so what it stores is what the run had to carry.
    auto backup = openDatabase(path("quorin.db.backup"));
    auto converted = openDatabase(path("quorin.db"));
    // The expected standard output, built up from the tables that lost rows.
    QByteArray refusals;
    for (const QString& table : tables) {
        // A column the new table lacks cannot be compared.
        const QStringList targetColumns = converted->getColumnNames(table);
        // id comes first, so each row string starts with its id.
        QStringList carried = {QStringLiteral("id")};
        for (const QString& column : columnsOf.value(table)) {
            // A column counts as set only in its own table and only up to its version.
            const bool set = std::any_of(setColumns.cbegin(), setColumns.cend(), [&](const SetColumn& entry) {
                return table == QLatin1String(entry.table) && column == QLatin1String(entry.column) && version <= entry.upTo;
            });
            // Compared only if it is neither set by the converter nor id, and exists in the new
            // table.
            if (!set && column != QLatin1String("id") && targetColumns.contains(column))
                carried.append(column);
        }
        // The expected rows come from the backup, and the actual rows come from the converted
        // file.
        const QStringList expected = storedOddRows(*backup, table, carried);
        const QStringList after = storedOddRows(*converted, table, carried);
        // Rows that did not arrive; they must match the count the run reports.
        int missing = 0;
        for (const QString& row : expected) {
            if (after.contains(row))
                continue;
            // The first field, up to the space, is the row's typed id, such as
            // "integer:393030303031 ". The space stops one id from matching a longer one that
            // starts with it.
            const QString id = row.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
            // Finds a converted row with the same id.
            const auto changed = std::find_if(after.cbegin(), after.cend(), [&id](const QString& now) { return now.startsWith(id); });
            // A row that arrived with other content fails here: a row may be refused but never
            // changed.
            QVERIFY2(changed == after.cend(), qPrintable(table + QStringLiteral(": ") + row + QStringLiteral("\n  became ") + *changed));
            ++missing;
        }
        // Every expected row either arrived whole or is counted as missing.
        QCOMPARE(after.size() + missing, expected.size());
        // The run's refusal line for a table that lost rows.
        if (missing > 0)
            refusals += QStringLiteral("table %1: %2 row(s) could not be carried across\r\n").arg(table).arg(missing).toUtf8();
    }
    // Exactly these lines, in the order of tables, and nothing else.
    QCOMPARE(run.standardOutput, refusals);
}

void tst_DatabaseConverterRuns::unwritableDestinationStaysIntact_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("destination is a directory") << "directory";
    QTest::newRow("read-only directory") << "read-only";
}

void tst_DatabaseConverterRuns::unwritableDestinationStaysIntact()
{
    QFETCH(QString, kind);
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 10, 50));
    QString destination;
    QByteArray before;
    if (kind == QLatin1String("directory")) {
        // A directory where the output file should go.
        destination = path("out.db");
        QVERIFY(QDir().mkdir(destination));
    } else {
        // The existing file is written before the directory is locked, because once locked nothing
        // can be made in it.
        QVERIFY(QDir().mkdir(path("locked")));
        destination = path("locked/out.db");
        QFile existing(destination);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("the previous database");
        existing.close();
        before = fileContent(destination);
        // Skipped when neither the permissions nor chattr can stop this user.
        if (!lockDirectory(path("locked")))
            QSKIP("no way to make a directory unwritable for this user");
    }

    // The run must stop before it replaces anything at the destination.
    const ToolRun run = runConverter({path("quorin.db"), path("config.db"), QStringLiteral("-o"), destination});
    // Unlocked right after the run, before a failed comparison can return, so the temporary
    // directory can always be removed.
    unlockDirectory(path("locked"));
    QCOMPARE(run.exitCode, 255);
    // The message starts with the destination and "could not be written"; what follows may vary.
    QVERIFY2(run.standardOutput.startsWith("database " + destination.toUtf8() + " could not be written"),
             run.standardOutput.constData());
    // A directory given as output is never replaced by a file.
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(destination).isDir());
    else
        QCOMPARE(fileContent(destination), before);
}

void tst_DatabaseConverterRuns::killedRunLeavesOldOrNewDatabase()
{
    // 40,000 rows make the run long enough for the delays below to land in different steps.
    QVERIFY(generateSample(path("template.db"), path("config.db"), 2, 40000));
    const QByteArray original = fileContent(path("template.db"));
    int oldSeen = 0;
    int newSeen = 0;
    // Delays from early to late. Which step each one hits depends on the machine, so every outcome
    // below is accepted for every delay.
    for (const int delayMs : {50, 150, 300, 500, 800, 1200, 1800, 2600}) {
        // A separate copy for each delay, so one killed run's leftovers cannot reach the next.
        const QString database = path(QStringLiteral("quorin%1.db").arg(delayMs));
        QVERIFY(QFile::copy(path("template.db"), database));
        QProcess converter;
        // Started directly, because runTool waits for the end.
        converter.start(converterPath(), {database, path("config.db")});
        QVERIFY(converter.waitForStarted());
        // SIGKILL follows, which the converter cannot catch, so it leaves exactly what the kill
        // found.
        QThread::msleep(delayMs);
        ::kill(static_cast<pid_t>(converter.processId()), SIGKILL);
        // Reaps the killed process before the files are looked at.
        converter.waitForFinished();

        // The new database is written into the file under its journal: a run killed in that step
        // leaves a hot journal that the next open plays back, which restores the old file exactly.
        // Killed before the journal was first synced, it leaves the file untouched and a journal
        // whose header is still zero, which SQLite never plays back.
        {
            // The existence check makes SQLite read the file, which also plays back a hot journal.
            auto opened = openDatabase(database);
            // Any count at all shows the file opens and can be read.
            QVERIFY(opened->fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("sqlite_master"))).isValid());
        }
        const QString journal = database + QStringLiteral("-journal");
        // Checked after the open, which removes a journal it played back.
        const bool journalLeft = QFile::exists(journal);
        // A journal left over must have a zeroed header, which its first byte stands for here.
        if (journalLeft)
            QCOMPARE(fileContent(journal).left(1), QByteArray(1, '\0'));
        // The old bytes are untouched, so the kill came before anything was written into the file.
        if (fileContent(database) == original) {
            ++oldSeen;
            QVERIFY(convertsAgain(database, path("config.db")));
            continue;
        }
        // A changed file may not have a journal beside it.
        QVERIFY(!journalLeft);
        // Changed bytes mean either a played-back old database or the new one; the version tells
        // which.
        auto converted = openDatabase(database);
        // A journal played back restores the old pages, re-encrypted: the old database whole, if not
        // the same bytes.
        if (converted->getDatabaseVersionInfo() == 2) {
            // A played-back file must pass SQLite's quick check.
            QCOMPARE(converted->fetchSingleValue(FixedSqlStatement(QStringLiteral("PRAGMA quick_check"))).toString(),
                     QStringLiteral("ok"));
            QCOMPARE(converted->fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("record_set"))).toInt(),
                     40000);
            // Closed before convertsAgain, so the next run does not meet this process's
            // connection.
            converted.reset();
            ++oldSeen;
            QVERIFY(convertsAgain(database, path("config.db")));
            continue;
        }
        // Otherwise the file must be the complete new database, with every row.
        QCOMPARE(converted->getDatabaseVersionInfo(), databaseSchemaVersionNumber);
        QCOMPARE(converted->fetchSingleValue(SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("record_set"))).toInt(),
                 40000);
        ++newSeen;
    }
    // For information only: both outcomes are allowed, and no count is required of either.
    qInfo() << "killed runs that left the old database:" << oldSeen << "the new one:" << newSeen;
}

void tst_DatabaseConverterRuns::killedRunsFolderIsRemovedByTheNextRun()
{
    // 40,000 rows keep the run going long enough to be killed mid-way.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 2, 40000));
    // Given to the converter as TMPDIR, so its folders can be watched.
    const QString temporary = path("tmp");
    QVERIFY(QDir().mkdir(temporary));
    // A folder of this naming whose process still runs (this test's) belongs to a run under way.
    const QString running = QStringLiteral("DatabaseConverter-%1-abcdef").arg(QCoreApplication::applicationPid());
    // Made before the run, so the run finds it as the folder of a living process.
    QVERIFY(QDir(temporary).mkdir(running));
    // Lists only folders, hidden ones included, so no file is mistaken for one.
    const auto folders = [&temporary] {
        return QDir(temporary).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    // 1. A run killed while it works leaves its folder behind.
    QProcess converter;
    // Starts from the system environment, so only TMPDIR differs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR is the place the converter's folder is expected to appear.
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    converter.setProcessEnvironment(environment);
    converter.start(converterPath(), {path("quorin.db"), path("config.db")});
    QVERIFY(converter.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Waits until the converter's own folder joins the one made above. The loop also stops if the
    // run ends or a minute passes.
    while (folders().size() < 2 && converter.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(5);
    ::kill(static_cast<pid_t>(converter.processId()), SIGKILL);
    // Reaps the killed process before the folders are counted.
    converter.waitForFinished();
    // Fails if the run ended before its folder was seen.
    QCOMPARE(folders().size(), 2);

    // 2. The next run removes it, keeps the one of the running process and removes its own.
    const ToolRun run = runTool(converterPath(), {path("quorin.db"), path("config.db")},
                                {QStringLiteral("TMPDIR=") + temporary});
    // The run both converts and cleans up.
    QCOMPARE(run.exitCode, 0);
    // Only the folder of the live process is left.
    QCOMPARE(folders(), QStringList{running});
}

// A run in another process namespace that shares the temporary folder has a process id that says
// nothing here: the lock it holds on its folder keeps the folder.
void tst_DatabaseConverterRuns::heldFolderIsKeptWhateverItsProcessId()
{
    // mkpath, because the folder may not exist yet.
    const QString temporary = path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    // No process here has this id (Linux hands out at most 4194304).
    const QString held = temporary + QStringLiteral("/DatabaseConverter-99999999-ghijkl");
    // The folder of another run, named like the converter's folders.
    QVERIFY(QDir().mkdir(held));
    // A file inside shows whether the folder's contents were kept, not just the folder.
    QVERIFY(QFile(held + QStringLiteral("/destination")).open(QIODevice::WriteOnly));
    // An open descriptor on the folder is needed to lock it.
    const int folder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    // An exclusive, non-blocking flock that stays held until close.
    QCOMPARE(::flock(folder, LOCK_EX | LOCK_NB), 0);
    // A missing source makes the run stop early; it still cleans the temporary folder.
    const QStringList cleanup{path("missing.db"), path("config.db")};

    // The exit code is ignored; only the folder matters.
    runTool(converterPath(), cleanup, {QStringLiteral("TMPDIR=") + temporary});
    // Looked at before the lock is released.
    const bool kept = QFileInfo::exists(held + QStringLiteral("/destination"));
    ::close(folder);
    // The held folder was kept even though its process id belongs to no process.
    QVERIFY(kept);
    // Let go, it is a stale folder like any other.
    runTool(converterPath(), cleanup, {QStringLiteral("TMPDIR=") + temporary});
    // Without the lock, the same folder is removed.
    QVERIFY(!QFileInfo::exists(held));
}

// An entry of a stale folder that is swapped between a folder and a link to another folder while
// a run removes it: the link goes, the other folder's files stay, whoever made the stale folder.
void tst_DatabaseConverterRuns::staleFolderCleanupNeverFollowsALink()
{
    const QString temporary = path("tmp");
    const QString victim = path("victim");
    QVERIFY(QDir().mkpath(temporary) && QDir().mkpath(victim));
    // The count of files that must still be there at the end.
    constexpr int victimFiles = 20;
    for (int index = 0; index < victimFiles; ++index)
        QVERIFY(QFile(victim + QStringLiteral("/keep-%1").arg(index)).open(QIODevice::WriteOnly));
    // No process has this id (see heldFolderIsKeptWhateverItsProcessId), so the folder reads as
    // stale.
    const QByteArray stale = QFile::encodeName(temporary + QStringLiteral("/DatabaseConverter-99999998-mnopqr"));
    const QByteArray entry = stale + "/entry";
    // A folder outside the temporary folder that the swapper renames into place as entry.
    const QByteArray aside = QFile::encodeName(path("aside"));
    const QByteArray asideFile = aside + "/file";
    const QByteArray target = QFile::encodeName(victim);
    // Written by this thread and read by the swapper; atomic so the stop is seen without a data
    // race.
    std::atomic<bool> stop{false};
    // The swapper keeps remaking the stale folder and swaps its entry between a real folder
    // holding a file and a link to the victim folder.
    std::thread swapper([&] {
        // Errors are ignored throughout, because the cleanup runs alongside and may have removed
        // anything.
        while (!stop) {
            ::mkdir(stale.constData(), 0700);
            ::mkdir(aside.constData(), 0700);
            ::close(::open(asideFile.constData(), O_WRONLY | O_CREAT, 0600));
            ::unlink(entry.constData());
            // A folder with a file, then a link in its place.
            ::rename(aside.constData(), entry.constData());
            ::rename(entry.constData(), aside.constData());
            // The result is ignored; the link fails when something still lies at entry.
            static_cast<void>(::symlink(target.constData(), entry.constData()));
        }
    });
    // A missing source makes the run stop early; it still cleans the temporary folder.
    const QStringList cleanup{path("missing.db"), path("config.db")};
    int lost = 0;
    // Up to 100 runs, stopping at the first one that loses a victim file.
    for (int run = 0; run < 100 && lost == 0; ++run) {
        runTool(converterPath(), cleanup, {QStringLiteral("TMPDIR=") + temporary});
        // Files missing from the victim folder.
        lost = victimFiles - int(QDir(victim).entryList(QDir::Files).size());
    }
    // Stopped and joined before the assertion, so the thread is never left running when the test
    // returns.
    stop = true;
    swapper.join();
    // No run followed the link into the victim folder.
    QCOMPARE(lost, 0);
    // Left alone, it goes like any stale folder.
    runTool(converterPath(), cleanup, {QStringLiteral("TMPDIR=") + temporary});
    // With the swapping stopped, the stale folder goes.
    QVERIFY(!QFileInfo::exists(QFile::decodeName(stale)));
    // The victim folder keeps all its files.
    QCOMPARE(QDir(victim).entryList(QDir::Files).size(), victimFiles);
}

void tst_DatabaseConverterRuns::stoppedChecksFolderIsRemovedByTheNextCheck()
{
    // A check that dies (a crash, a kill) leaves its folder as a conversion does; the next check,
    // which writes nothing beside the files, still clears it.
    QVERIFY(generateSample(path("quorin.db"), path("config.db"), 2, 40000));
    // Given to the check as TMPDIR, so its folder can be watched.
    const QString temporary = path("tmp");
    QVERIFY(QDir().mkdir(temporary));
    // Lists only folders, hidden ones included, so no file is mistaken for one.
    const auto folders = [&temporary] {
        return QDir(temporary).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    QProcess check;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    check.setProcessEnvironment(environment);
    // A check on 40,000 rows runs long enough to be killed while its folder exists.
    check.start(converterPath(), {QStringLiteral("--check"), path("quorin.db"), path("config.db")});
    QVERIFY(check.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Waits for the check's folder, or the end of the check, or a minute.
    while (folders().isEmpty() && check.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(5);
    ::kill(static_cast<pid_t>(check.processId()), SIGKILL);
    check.waitForFinished();
    // Fails if the check ended before its folder appeared.
    QCOMPARE(folders().size(), 1);

    const ToolRun run = runTool(converterPath(), {QStringLiteral("--check"), path("quorin.db"), path("config.db")},
                                {QStringLiteral("TMPDIR=") + temporary});
    // A second check on the same files goes through with exit code 0.
    QCOMPARE(run.exitCode, 0);
    // No folder is left: neither the killed check's nor this check's own.
    QCOMPARE(folders(), QStringList());
}

// A QCoreApplication is enough, since the tests use processes and files but no GUI.
QTEST_GUILESS_MAIN(tst_DatabaseConverterRuns)
#include "tst_DatabaseConverterRuns.moc"
