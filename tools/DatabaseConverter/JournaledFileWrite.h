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
    // `pageSize` is the size of the old file's pages, in which the journal keeps them.
    JournaledFileWrite(sqlite3_file* file, const QString& journalPath, int pageSize);

    bool writeFrom(const QString& builtPath);
    // What failed, after writeFrom() gave false.
    QString error() const;

private:
    bool writeJournal(qint64 pages);
    bool writeContent(const QString& builtPath);
    bool undo(qint64 pages);
    bool fail(const QString& what, int code = 0);

    sqlite3_file* file_;
    QString journalPath_;
    int pageSize_;
    quint32 nonce_ = 0;
    QString error_;
};
