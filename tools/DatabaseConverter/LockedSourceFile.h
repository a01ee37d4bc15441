#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// The database named on the command line, from before its backup is made until the new database
// is in place: brought to its last committed state (a hot journal rolled back, a write-ahead log
// written into the file) and held under SQLite's exclusive lock, so that no other program writes
// it meanwhile. A conversion in place builds the new database inside the locked file, through the
// connection that holds the lock, in one transaction whose rollback journal keeps the old pages;
// a program that still has the file open then sees the new database, never its own write vanish
// with a replaced file, and a run killed at any moment leaves the old database or the new one.
class LockedSourceFile
{
public:
    // `trialPath` is where a journal or log is first played back into a copy of the file.
    LockedSourceFile(const QString& path, const QString& key, const QString& trialPath);
    ~LockedSourceFile();
    LockedSourceFile(const LockedSourceFile&) = delete;
    LockedSourceFile& operator=(const LockedSourceFile&) = delete;

    // False, with reason(), when the file cannot be brought to its last committed state or is in
    // use by another program; the file is left as it was then.
    bool acquire();
    QString reason() const;
    // False for a file that reads neither in the current cipher format nor in SQLCipher 3's (an
    // older format, another key, no database): it is migrated from a copy or refused later.
    bool isLocked() const;
    // True for a file held in SQLCipher 3's format. Its connection cannot write the current format,
    // so the new database is built elsewhere and written into the file by writeNewDatabase().
    bool isOldCipherFormat() const;
    // Writes the database file at `builtPath` into the held file of the old cipher format, under the
    // lock, through a rollback journal of the old bytes: a run killed at any moment leaves the old
    // database or the new one. False, with reason(), when it could not; the old database is then in
    // the file, or in the journal that the next open plays back.
    bool writeNewDatabase(const QString& builtPath);

    // The greatest version the held file records, -1 when it records none that can be read.
    int schemaVersion();

    // A byte-for-byte copy of the file as it is now, with the file's permissions.
    bool copyTo(const QString& backupPath);
    // The name of the connection that holds the lock; a SqliteConnection of that name works on
    // the locked file.
    QString connectionName() const;
    // Lets the file go; a transaction still open on the connection is rolled back first.
    void release();

    // Gives `path` the mode of the locked file and, where the process may set it, its owner.
    bool givePermissionsTo(const QString& path) const;

    // The files SQLite keeps beside a database while it writes it: its rollback journal, its
    // write-ahead log and that log's shared-memory index.
    static QStringList companionFiles(const QString& path);
    // One line per companion file that a conversion would have to deal with, empty when none.
    static QStringList describeCompanions(const QString& path);

private:
    bool open(bool oldCipherFormat);
    bool refuse(const QString& reason);
    bool run(const QString& statement, QString* answer = nullptr);
    bool recoversInCopy(QString& finding, bool oldCipherFormat);
    QString keyFor(bool oldCipherFormat) const;
    QString describe(const QSqlError& error) const;

    QString path_;
    QString key_;
    QString trialPath_;
    QString connectionName_;
    QString reason_;
    QSqlError lastError_;
    bool locked_ = false;
    bool oldCipherFormat_ = false;
    bool contentReplaced_ = false;
};
