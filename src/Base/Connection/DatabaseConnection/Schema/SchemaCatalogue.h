#pragma once

#include "Domain/Api/ISqlConnection.h"

#include <QLoggingCategory>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SCHEMACATALOGUE)

// The tables of the main database that the repositories rely on: each with its CREATE TABLE text
// (the converter's, where it writes the table) and the columns its repository reads or writes.
// The facade runs it in initialize().
class SchemaCatalogue
{
public:
    struct Table
    {
        QString name;
        QString createStatement;
        QStringList requiredColumns;
    };

    enum class State {
        UNREADABLE, // wrong key, or not a database at all
        EMPTY,      // no table at all: a new database
        OUTDATED,   // older than this layer; left to the converter
        CURRENT,
    };

    struct Index
    {
        QString name;
        QString table;
        QString createStatement;
    };

    // In creation order, referenced tables first.
    static const QList<Table>& tables();
    // Written by the converter after its tables, and created by the layer wherever they are
    // missing (a file of an older release).
    static const QList<Index>& indexes();

    static State inspect(domain::api::ISqlConnection& connection);
    // Creates every table and index of the catalogue that the database lacks, and for a new (empty)
    // database also the version table with the current version, all in one transaction. An existing
    // table is never altered. Building an index over a large table takes a while: the indexes it
    // added to existing tables are logged once, with the time the transaction took.
    static bool createMissingTables(domain::api::ISqlConnection& connection, bool recordVersion);
    // The tables and indexes of the catalogue that the database lacks, by name, in catalogue order:
    // what createMissingTables() would add.
    static QStringList missingTables(domain::api::ISqlConnection& connection);
    static QStringList missingIndexes(domain::api::ISqlConnection& connection);
    // False, with one log line per gap, when an existing table lacks a column its repository needs
    // (an old or a foreign file); tables that do not exist yet are left to createMissingTables().
    static bool hasRequiredColumns(domain::api::ISqlConnection& connection);
};

} // namespace quorin::base::connection::databaseconnection
