#pragma once

#include <QString>

struct sqlite3_file;

// Writes a finished database file over a database file whose lock the caller holds, through
// SQLite's own handle on it (a second handle, once closed, would give the process's lock up).
// First the old bytes go into a rollback journal beside the file, in SQLite's own format, so that
// whatever opens the file next plays them back if the write stops part-way; then the new bytes; the
// journal's removal is the commit. A write that fails is undone from the journal at once; where even
// that fails, the journal stays for the next open to play back.
class JournaledFileWrite
{
public:
    // `journalPath` is the name SQLite gives the file's journal, `databasePath` names the file (its
    // owner and mode go to the journal), `pageSize` is the size of the old file's pages, in which the
    // journal keeps them.
    JournaledFileWrite(sqlite3_file* file, const QString& journalPath, const QString& databasePath, int pageSize);

    bool writeFrom(const QString& builtPath);
    // What failed, after writeFrom() gave false.
    QString error() const;

private:
    // `records` leaves out the page of SQLite's lock bytes.
    bool writeJournal(qint64 pages, qint64 records);
    bool writeContent(const QString& builtPath);
    bool undo(qint64 pages, qint64 records);
    bool fail(const QString& what, int code = 0);

    sqlite3_file* file_;
    QString journalPath_;
    QString databasePath_;
    int pageSize_;
    quint32 lockPage_;
    quint32 nonce_ = 0;
    QString error_;
};
