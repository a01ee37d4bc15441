#pragma once

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

// The database the tool writes: the whole conversion is one transaction with foreign keys off,
// since tables arrive in whatever order the old database lists them.
class OutputSqlConnection : public quorin::base::connection::databaseconnection::SqliteConnection
{
    Q_OBJECT

public:
    OutputSqlConnection(const QString& connectionName, QObject* parent);

    void startInitData();
    // True when the commit went through; the tool only replaces a database with a committed one.
    bool endInitData();
    void writeTransaction();
    // Rolls back what the run wrote, for a run that stops early.
    void abandonInitData();
};
