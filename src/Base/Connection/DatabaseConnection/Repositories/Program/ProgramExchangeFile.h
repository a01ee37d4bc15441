#pragma once

#include "Domain/Api/ISqlConnection.h"

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

#include <memory>

class QTemporaryFile;

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(PROGRAMEXCHANGEFILE)

class SqliteConnection;

// The file a program travels in between installations: an encrypted database with the five
// program tables, always keyed with the shipped passphrase. An existing file is only ever read.
// A new one is built beside its target under a temporary name and renamed over the target by
// finish(), so that the target is either untouched or the complete new file.
class ProgramExchangeFile
{
public:
    static const QString connectionName;

    ProgramExchangeFile();
    // Closes the file; a new file that was not finished disappears.
    ~ProgramExchangeFile();
    ProgramExchangeFile(const ProgramExchangeFile&) = delete;
    ProgramExchangeFile& operator=(const ProgramExchangeFile&) = delete;

    // The local file an URL names; empty for an empty or non-local URL.
    static QString localPath(const QUrl& url);

    // Opens an existing file, read-only; a missing file is not created.
    bool openForReading(const QString& path);
    // Starts a new, empty file that is to replace `path` when finished.
    bool create(const QString& path);
    // The five program tables, in the shared layout of the product database.
    bool createTables();
    // Closes a new file, drops its connection and renames it over the target.
    bool finish();

    domain::api::ISqlConnection& connection();

private:
    bool open(const QString& path);
    bool keepPermissionsOfTarget();
    void close();

    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<QTemporaryFile> building_;
    QString target_;
};

} // namespace quorin::base::connection::databaseconnection
