#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

// Columns of "PRAGMA table_info".
constexpr int TABLE_INFO_NAME = 1;
constexpr int TABLE_INFO_TYPE = 2;
constexpr int TABLE_INFO_NOT_NULL = 3;

}  // namespace

SqlCipherDriver::SqlCipherDriver(QObject* parent)
    : QSqlDriver(parent)
{
}

SqlCipherDriver::~SqlCipherDriver()
{
    close();
    // Queries may outlive the driver that made them; they must not reach back into it afterwards.
    for (SqlCipherResult* const result : qAsConst(liveResults_)) {
        result->onDriverDestroyed();
    }
}

bool SqlCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case LowPrecisionNumbers:
    case FinishQuery:
        return true;
    case QuerySize:
    case NamedPlaceholders:  // Qt rewrites ":name" into "?" for us
    case BatchOperations:
    case EventNotifications:
    case MultipleResultSets:
    case CancelQuery:
        return false;
    }
    return false;
}

bool SqlCipherDriver::open(
    const QString& databaseName, const QString&, const QString&, const QString&, int, const QString& connectOptions)
{
    if (isOpen()) {
        close();
    }
    // The option name Qt's own SQLite driver uses; a read-only file is neither created nor changed.
    const bool readOnly = connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts)
                              .contains(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // Qt confines a connection to one thread at a time, so SQLite's own per-call mutex only costs time.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(databaseName.toUtf8().constData(), &connection_, flags, nullptr);
    if (code != SQLITE_OK) {
        setLastError(sqliteError(connection_, code, tr("Error opening database"), QSqlError::ConnectionError));
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        setOpenError(true);
        return false;
    }
    sqlite3_busy_timeout(connection_, BUSY_TIMEOUT_MS);
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    if (connection_ != nullptr) {
        for (SqlCipherResult* const result : qAsConst(liveResults_)) {
            result->onConnectionClosed();
        }
        statementCache_.clear();
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
    }
    setOpen(false);
    setOpenError(false);
}

QSqlResult* SqlCipherDriver::createResult() const
{
    return new SqlCipherResult(this);
}

bool SqlCipherDriver::beginTransaction()
{
    return runTransactionStatement("BEGIN", tr("Unable to begin transaction"));
}

bool SqlCipherDriver::commitTransaction()
{
    return runTransactionStatement("COMMIT", tr("Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction()
{
    return runTransactionStatement("ROLLBACK", tr("Unable to roll back transaction"));
}

QStringList SqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList conditions;
    if (type & QSql::Tables) {
        conditions << QStringLiteral("(type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\')");
    }
    if (type & QSql::Views) {
        conditions << QStringLiteral("type = 'view'");
    }
    if (type & QSql::SystemTables) {
        conditions << QStringLiteral("(type = 'table' AND name LIKE 'sqlite\\_%' ESCAPE '\\')");
    }
    if (conditions.isEmpty() || !isOpen()) {
        return {};
    }
    QStringList names =
        queryNames(QStringLiteral("SELECT name FROM sqlite_master WHERE ") + conditions.join(QStringLiteral(" OR ")));
    if (type & QSql::SystemTables) {
        // The schema table itself has no row in the schema.
        names << QStringLiteral("sqlite_master");
    }
    return names;
}

QSqlRecord SqlCipherDriver::record(const QString& tableName) const
{
    if (!isOpen()) {
        return {};
    }
    const QString quotedName =
        isIdentifierEscaped(tableName, TableName) ? tableName : escapeIdentifier(tableName, TableName);
    const QString plainName = stripDelimiters(tableName, TableName);
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    QSqlRecord columns;
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName))) {
        return columns;
    }
    while (query.next()) {
        QSqlField field(
            query.value(TABLE_INFO_NAME).toString(), fieldType(query.value(TABLE_INFO_TYPE).toString()), plainName);
        field.setRequired(query.value(TABLE_INFO_NOT_NULL).toInt() != 0);
        columns.append(field);
    }
    return columns;
}

QString SqlCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    const QChar quote(QLatin1Char('"'));
    return quote + QString(identifier).replace(quote, QStringLiteral("\"\"")) + quote;
}

QVariant SqlCipherDriver::handle() const
{
    return QVariant::fromValue(connection_);
}

sqlite3_stmt* SqlCipherDriver::acquireStatement(const QString& sql, QSqlError& error) const
{
    if (connection_ == nullptr) {
        error = QSqlError(tr("Database is not open"), QString(), QSqlError::StatementError);
        return nullptr;
    }
    if (sqlite3_stmt* const cached = statementCache_.take(sql)) {
        return cached;
    }
    sqlite3_stmt* statement = nullptr;
    const void* tail = nullptr;
    const int byteCount = sql.size() * int(sizeof(QChar));
    // SQLite compiles the first statement of the text and skips empty ones before it.
    const int code =
        sqlite3_prepare16_v3(connection_, sql.constData(), byteCount, SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (code != SQLITE_OK) {
        error = sqliteError(connection_, code, tr("Unable to prepare statement"), QSqlError::StatementError);
        return nullptr;
    }
    const int tailBytes = byteCount - int(static_cast<const char*>(tail) - reinterpret_cast<const char*>(sql.constData()));
    if (holdsAnotherStatement(tail, tailBytes)) {
        // Running only the first statement of two would report the whole text as done.
        sqlite3_finalize(statement);
        error = QSqlError(
            tr("Unable to execute multiple statements at a time"), QString(), QSqlError::StatementError, QString());
        return nullptr;
    }
    return statement;
}

bool SqlCipherDriver::holdsAnotherStatement(const void* text, int byteCount) const
{
    const QString rest = QString::fromRawData(static_cast<const QChar*>(text), byteCount / int(sizeof(QChar)));
    if (rest.trimmed().isEmpty()) {
        return false;
    }
    // Blanks, comments and semicolons compile to nothing; anything else, even a faulty text, is
    // a statement of its own.
    sqlite3_stmt* next = nullptr;
    const int code = sqlite3_prepare16_v2(connection_, text, byteCount, &next, nullptr);
    sqlite3_finalize(next);
    return code != SQLITE_OK || next != nullptr;
}

void SqlCipherDriver::recycleStatement(const QString& sql, sqlite3_stmt* statement) const
{
    // A compiled key statement carries the passphrase; it must not stay in memory after its use.
    static const QRegularExpression keyStatement(
        QStringLiteral(R"(^\s*PRAGMA\s+("?\w+"?\s*\.\s*)?"?(re)?key"?\s*[=(])"), QRegularExpression::CaseInsensitiveOption);
    if (keyStatement.match(sql).hasMatch()) {
        sqlite3_finalize(statement);
        return;
    }
    statementCache_.put(sql, statement);
}

void SqlCipherDriver::attach(SqlCipherResult* result) const
{
    liveResults_.append(result);
}

void SqlCipherDriver::detach(SqlCipherResult* result) const
{
    liveResults_.removeOne(result);
}

bool SqlCipherDriver::runTransactionStatement(const char* sql, const QString& failureText)
{
    if (connection_ == nullptr) {
        setLastError(QSqlError(tr("Database is not open"), QString(), QSqlError::TransactionError));
        return false;
    }
    const int code = sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        setLastError(sqliteError(connection_, code, failureText, QSqlError::TransactionError));
        return false;
    }
    return true;
}

QStringList SqlCipherDriver::queryNames(const QString& sql) const
{
    QStringList names;
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (query.exec(sql)) {
        while (query.next()) {
            names << query.value(0).toString();
        }
    }
    return names;
}

QSqlError SqlCipherDriver::sqliteError(sqlite3* connection, int code, const QString& text, QSqlError::ErrorType type)
{
    return QSqlError(text, QString::fromUtf8(sqlite3_errmsg(connection)), type, QString::number(code));
}

QVariant::Type SqlCipherDriver::fieldType(const QString& declaredType)
{
    // SQLite's own rules for the affinity of a declared type, in SQLite's order.
    const QString type = declaredType.toLower();
    if (type.contains(QLatin1String("int"))) {
        return QVariant::LongLong;
    }
    if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("clob"))
        || type.contains(QLatin1String("text"))) {
        return QVariant::String;
    }
    if (type.contains(QLatin1String("blob"))) {
        return QVariant::ByteArray;
    }
    if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa"))
        || type.contains(QLatin1String("doub"))) {
        return QVariant::Double;
    }
    return QVariant::String;
}

}  // namespace quorin::base::connection::sqlcipherdriver
