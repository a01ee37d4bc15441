#pragma once

// A database and its configuration database opened as the application opens them: two keyed
// connections and the facade over them, initialised.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

#include <QString>

#include <memory>

class ApplicationSession
{
public:
    ApplicationSession();
    // The facade counts its errors into this object.
    Q_DISABLE_COPY_MOVE(ApplicationSession)

    // False with `problem` set when a file cannot be opened or the layer refuses it; a database
    // that does not exist yet is created with every table.
    bool open(const QString& database, const QString& configuration, QString& problem);
    // The same for looking at an existing database: both files are opened read-only and stay
    // exactly as they are; what the application would add is only noted (missingIndexes()).
    bool openReadOnly(const QString& database, const QString& configuration, QString& problem);
    // The indexes the application would add to a database opened read-only.
    QStringList missingIndexes() const { return facade_->missingIndexes(); }
    // How many error signals the facade has sent since it was opened.
    int errorCount() const { return errorCount_; }
    // The schema version the database records, and how many tables it holds.
    QString schemaVersion();
    int tableCount();

    quorin::base::connection::databaseconnection::DatabaseConnection& facade() { return *facade_; }

private:
    bool open(const QString& database, const QString& configuration, bool readOnly, QString& problem);

    // Declared before the facade, so that they outlive it.
    std::unique_ptr<quorin::base::connection::databaseconnection::SqliteConnection> main_;
    std::unique_ptr<quorin::base::connection::databaseconnection::SqliteConnection> configuration_;
    std::unique_ptr<quorin::base::connection::databaseconnection::DatabaseConnection> facade_;
    int errorCount_ = 0;
};
