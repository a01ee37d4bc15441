#pragma once

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

// A database the tool reads: the old product database or the configuration database.
class InputSqlConnection : public quorin::base::connection::databaseconnection::SqliteConnection
{
    Q_OBJECT

public:
    InputSqlConnection(const QString& connectionName, QObject* parent);

    bool openDatabase(const QString& filePath, const QString& unused1, const QString& unused2,
                      const QString& key) override;
    // The key of the last successful open, for attaching the same file elsewhere.
    QString key() const;

    // Calls rowHandler with the values of every result row; failures simply mean no call.
    virtual void fetch(const quorin::domain::api::ISqlQuery& query, void (*rowHandler)(QList<QVariant>));
    // Brings a file written by an older SQLCipher to the current format and reopens it keyed.
    virtual void migrate();
    // The schema version; a file that reads as version 0 (perhaps in the old cipher format) is
    // copied to `workingCopy` and migrated there first, since the migration rewrites its file.
    // -1 when the copy could not be made or opened.
    int readVersionMigratingCopy(const QString& workingCopy);
    // Whether the file really reads as a database under the key it was opened with. Opening
    // alone proves nothing: SQLCipher only checks the key on the first read.
    bool isReadable();

    using SqliteConnection::fetch;

private:
    QString key_;
};
