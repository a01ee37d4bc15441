#pragma once

// Runs the built tools on files in a temporary directory and reads the results back through the
// access layer.

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct ToolRun
{
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QStringList& extraEnvironment = {});
ToolRun runConverter(const QStringList& arguments);
QString converterPath();
// Writes a sample database of `version` and its configuration database; false when that failed.
bool generateSample(const QString& database, const QString& config, int version, int recordsets,
                    const QStringList& extraOptions = {}, const QStringList& extraEnvironment = {});

QByteArray fileContent(const QString& path);

// Writes `bytes` into page 1 at `offset` through SQLCipher with the file's passphrase (under SQLCipher
// 3's settings for such a file), so that the page keeps a valid HMAC: a header that lies behind it.
bool rewriteFirstPage(const QString& path, int offset, const QByteArray& bytes, bool sqlcipher3 = false);

// An open, keyed connection to a database file under a connection name of its own.
std::unique_ptr<quorin::base::connection::databaseconnection::SqliteConnection> openDatabase(const QString& path);

// Opens a copy of `path` at `copyPath`, brought to the current cipher format first, so that a
// file in the old format can be read without touching it.
std::unique_ptr<quorin::base::connection::databaseconnection::SqliteConnection>
openCurrentFormatCopy(const QString& path, const QString& copyPath);

QStringList tableNames(quorin::base::connection::databaseconnection::SqliteConnection& connection);
QList<QList<QVariant>> allRows(quorin::base::connection::databaseconnection::SqliteConnection& connection,
                               const QString& table, const QString& orderBy = QStringLiteral("rowid"));
