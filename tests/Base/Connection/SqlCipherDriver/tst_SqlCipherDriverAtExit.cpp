// Programs that end with an encrypted connection still open: they must end cleanly (under
// AddressSanitizer too) and leave the file with exactly what they committed.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class tst_SqlCipherDriverAtExit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programEndsCleanly_data();
    void programEndsCleanly();
};

void tst_SqlCipherDriverAtExit::initTestCase()
{
    // The check step below opens the file through the QSQLCIPHER driver name, which this
    // registration makes available.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_SqlCipherDriverAtExit::programEndsCleanly_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("rowsLeft");

    const QStringList committed{QStringLiteral("committed")};
    // The first column is passed to the child program as its first argument. The second column
    // lists the rows the file must hold afterwards.
    QTest::newRow("connection held by a static") << "static-database" << committed;
    QTest::newRow("connection left to Qt's registry, no application object")
        << "left-in-registry-without-application" << committed;
    // In this case two rows, committed and second, are expected to be left in the file.
    QTest::newRow("static query still stepping") << "static-query-stepping"
                                                 << QStringList{QStringLiteral("committed"), QStringLiteral("second")};
    QTest::newRow("exit() inside a transaction") << "exit-inside-transaction" << committed;
    QTest::newRow("SqliteConnection held by a static, exit()") << "static-sqlite-connection-then-exit" << committed;
}

void tst_SqlCipherDriverAtExit::programEndsCleanly()
{
    QFETCH(QString, way);
    QFETCH(QStringList, rowsLeft);
    // The temporary directory and the database in it are removed when the test function returns.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("exit.db"));

    QProcess program;
    // The child program gets the way and the database path as its two arguments.
    program.start(QStringLiteral(PROGRAM_EXITING_WITH_OPEN_CONNECTION), {way, path});
    // The child may run for up to 120000 ms, which is two minutes; timing out fails the test.
    QVERIFY(program.waitForFinished(120000));
    // Standard error is read before the checks, so any failure message can show what the child
    // printed.
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, errors.constData());
    // Sanitizer reports contain "Sanitizer", and UndefinedBehaviorSanitizer prefixes its findings
    // with "runtime error".
    QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"), errors.constData());

    QStringList rows;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLCIPHER"), QStringLiteral("check"));
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        // If this key differs from the one the file was written with, the SELECT below fails.
        QVERIFY(query.exec(QStringLiteral("PRAGMA key = 'exit test key'")));
        QVERIFY(query.exec(QStringLiteral("SELECT what FROM row_written ORDER BY rowid")));
        while (query.next()) {
            rows << query.value(0).toString();
        }
        // The error type separates a normal end of rows from a failed read.
        QVERIFY(query.lastError().type() == QSqlError::NoError);
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    QCOMPARE(rows, rowsLeft);
    // SQLite keeps its rollback journal beside the file as path-journal. Its absence shows no
    // transaction was left open on disk.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

QTEST_GUILESS_MAIN(tst_SqlCipherDriverAtExit)
#include "tst_SqlCipherDriverAtExit.moc"
