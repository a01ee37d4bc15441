#pragma once

// The database layer as the application opens it: the main and the configuration connection
// and the facade, initialized.

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

class BenchmarkLayer
{
public:
    BenchmarkLayer(const QString& mainPath, const QString& configurationPath);

    quorin::base::connection::databaseconnection::SqliteConnection main;
    quorin::base::connection::databaseconnection::SqliteConnection configuration;
    quorin::base::connection::databaseconnection::DatabaseConnection facade;
    bool ready = false;
};
