#pragma once

// Shared by the access-layer tests: a fresh encrypted database per test, fixture SQL that goes
// straight to Qt (so that setting up and checking never depends on the code under test), and a
// record of the layer's log lines and error signals in the order they happened.

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/DatabaseConnectionError.h"

#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QtGlobal>

#include <initializer_list>

namespace quorin::tests {

using base::connection::databaseconnection::SqliteConnection;
using domain::types::DatabaseConnectionError;

inline const QString testKey = QStringLiteral("test-key-5a17c0");

inline QString uniqueConnectionName()
{
    static int counter = 0;
    return QStringLiteral("test_connection_%1").arg(++counter);
}

inline QList<int> errorCodes(std::initializer_list<DatabaseConnectionError> errors)
{
    QList<int> codes;
    for (const DatabaseConnectionError error : errors)
        codes.append(static_cast<int>(error));
    return codes;
}

inline QList<int> errorCodes(const QSignalSpy& spy)
{
    QList<int> codes;
    for (const QList<QVariant>& arguments : spy)
        codes.append(static_cast<int>(arguments.at(0).value<DatabaseConnectionError>()));
    return codes;
}

inline QSqlQuery runRaw(const QSqlDatabase& database, const QString& sql, bool* ok)
{
    QSqlQuery query(database);
    *ok = query.exec(sql);
    if (!*ok)
        qWarning().noquote() << "fixture statement failed:" << sql << query.lastError().text();
    return query;
}

inline bool execRaw(const QSqlDatabase& database, const QString& sql)
{
    bool ok = false;
    runRaw(database, sql, &ok);
    return ok;
}

inline QList<QVariantList> rowsRaw(const QSqlDatabase& database, const QString& sql, bool* ok = nullptr)
{
    bool succeeded = false;
    QSqlQuery query = runRaw(database, sql, &succeeded);
    if (ok)
        *ok = succeeded;
    QList<QVariantList> rows;
    while (succeeded && query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

// A database file of its own in a temporary directory, behind a SqliteConnection.
class TestDatabase
{
public:
    TestDatabase() : TestDatabase(uniqueConnectionName()) {}
    explicit TestDatabase(const QString& connectionName) : connection_(connectionName, nullptr) {}

    bool open(const QString& key = testKey) { return connection_.openDatabase(filePath(), {}, {}, key); }
    QString filePath() const { return dir_.filePath(QStringLiteral("test.db")); }
    QString dirPath() const { return dir_.path(); }
    SqliteConnection& connection() { return connection_; }

    bool exec(const QString& sql) { return execRaw(connection_.getDatabase(), sql); }
    QList<QVariantList> rows(const QString& sql, bool* ok = nullptr)
    {
        return rowsRaw(connection_.getDatabase(), sql, ok);
    }
    QVariant value(const QString& sql)
    {
        const QList<QVariantList> result = rows(sql);
        return result.isEmpty() || result.first().isEmpty() ? QVariant() : result.first().first();
    }

private:
    QTemporaryDir dir_;
    SqliteConnection connection_;
};

// The tables the configuration repository insists on, empty: enough for a facade to initialize
// when a test is about the main database.
inline bool addConfigurationCatalogue(TestDatabase& configuration)
{
    for (const char* table : {"additional_info", "chamber_type_has_additional_info", "chamber_type_has_protocol",
                              "chamber_type_has_signal", "chamber_type", "controller", "controller_data", "protocol",
                              "signal", "value_type"}) {
        if (!configuration.exec(QStringLiteral("CREATE TABLE \"%1\" (\"id\" INTEGER)").arg(QLatin1String(table))))
            return false;
    }
    return true;
}

// The access rights of the configuration database, which the layer reads and never creates.
inline bool createAccessTable(TestDatabase& configuration)
{
    return configuration.exec(QStringLiteral(
        "CREATE TABLE activity_access (component_id INTEGER, activity_id INTEGER, min_user_level INTEGER)"));
}

// A main database and a configuration database with just enough for a facade to initialize.
inline bool openFacadeFiles(TestDatabase& main, TestDatabase& configuration)
{
    return main.open() && configuration.open() && addConfigurationCatalogue(configuration)
           && createAccessTable(configuration);
}

// Opens `path` with `key` on a connection of its own and runs `sql`; `ok` tells whether it could be read.
inline QList<QVariantList> readWithKey(const QString& path, const QString& key, const QString& sql, bool* ok)
{
    SqliteConnection reader(uniqueConnectionName(), nullptr);
    *ok = false;
    if (!reader.openDatabase(path, {}, {}, key))
        return {};
    QSqlQuery query(reader.getDatabase());
    QList<QVariantList> rows;
    if (!query.exec(sql))
        return rows;
    *ok = true;
    while (query.next())
        rows.append(QVariantList{query.value(0)});
    return rows;
}

// Log lines of the "quorin." categories and error signals, in the order they happened. Other
// messages go on to the handler that was installed before (QtTest's).
class EventLog
{
public:
    EventLog()
    {
        active() = this;
        previous() = qInstallMessageHandler(&EventLog::handle);
    }
    ~EventLog()
    {
        qInstallMessageHandler(previous());
        active() = nullptr;
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void watch(const SqliteConnection& connection)
    {
        QObject::connect(&connection, &SqliteConnection::error, &context_, [this](DatabaseConnectionError error) {
            events_.append(QStringLiteral("signal %1").arg(static_cast<int>(error)));
        });
    }

    const QStringList& events() const { return events_; }
    void clear() { events_.clear(); }

    QStringList lines(const QString& level) const
    {
        QStringList found;
        const QString prefix = level + QStringLiteral(": ");
        for (const QString& event : events_) {
            if (event.startsWith(prefix))
                found.append(event.mid(prefix.size()));
        }
        return found;
    }

    // Index of the first event that starts with `level` and contains `fragment`, or -1.
    int indexOf(const QString& level, const QString& fragment) const
    {
        for (int i = 0; i < events_.size(); ++i) {
            if (events_.at(i).startsWith(level) && events_.at(i).contains(fragment))
                return i;
        }
        return -1;
    }
    bool has(const QString& level, const QString& fragment) const { return indexOf(level, fragment) >= 0; }
    int countLevel(const QString& level) const { return lines(level).size(); }

private:
    static EventLog*& active()
    {
        static EventLog* log = nullptr;
        return log;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QString levelName(QtMsgType type)
    {
        switch (type) {
        case QtDebugMsg: return QStringLiteral("debug");
        case QtInfoMsg: return QStringLiteral("info");
        case QtWarningMsg: return QStringLiteral("warning");
        case QtCriticalMsg: return QStringLiteral("critical");
        case QtFatalMsg: return QStringLiteral("fatal");
        }
        return QStringLiteral("unknown");
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        const bool ours = context.category && QString::fromLatin1(context.category).startsWith(QLatin1String("quorin."));
        if (ours && active()) {
            active()->events_.append(levelName(type) + QStringLiteral(": ") + QString::fromLatin1(context.category)
                                     + QStringLiteral(" ") + message);
            return;
        }
        if (previous())
            previous()(type, context, message);
    }

    QObject context_;
    QStringList events_;
};

// Passes every call on to a real connection and counts the reads, so that a test can see how
// many statements an operation needs.
class CountingConnection : public domain::api::ISqlConnection
{
public:
    // `tableChecks`, when given, collects the tables asked for with containsTable(), in order; two
    // connections may share one.
    explicit CountingConnection(domain::api::ISqlConnection& target, QStringList* tableChecks = nullptr)
        : target_(target), tableChecks_(tableChecks)
    {
    }

    int reads() const { return reads_; }
    void reset() { reads_ = 0; }

    ExecuteResult execute(const domain::api::ISqlQuery& query) override { return target_.execute(query); }
    bool executeTransaction(const QList<QSharedPointer<domain::api::ISqlQuery>>& queries) override
    {
        return target_.executeTransaction(queries);
    }
    QList<QList<QVariant>> fetch(const domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return target_.fetch(query);
    }
    bool fetch(const domain::api::ISqlQuery& query, RowCallback callback) override
    {
        ++reads_;
        return target_.fetch(query, callback);
    }
    QVariantList fetchSingleColumn(const domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return target_.fetchSingleColumn(query);
    }
    QVariantList fetchSingleRow(const domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return target_.fetchSingleRow(query);
    }
    QVariant fetchSingleValue(const domain::api::ISqlQuery& query) const override
    {
        ++reads_;
        return target_.fetchSingleValue(query);
    }
    bool openDatabase(const QString& filePath, const QString& unused1, const QString& unused2,
                      const QString& key) override
    {
        return target_.openDatabase(filePath, unused1, unused2, key);
    }
    void closeDatabase() override { target_.closeDatabase(); }
    void emptyDatabase() override { target_.emptyDatabase(); }
    bool containsTable(const QString& tableName) const override
    {
        if (tableChecks_)
            tableChecks_->append(tableName);
        return target_.containsTable(tableName);
    }
    int getDatabaseVersionInfo() override { return target_.getDatabaseVersionInfo(); }

private:
    domain::api::ISqlConnection& target_;
    mutable int reads_ = 0;
    QStringList* const tableChecks_;
};

} // namespace quorin::tests
