#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherPageCipher.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"

#include <QCache>
#include <QIODevice>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <QtSql/private/qsqldriver_p.h>

#include <openssl/crypto.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

constexpr int DEFAULT_REGEXP_CACHE_SIZE = 25;

// SQLite's code for a file that is not a database it can read.
const QString NOT_A_DATABASE_CODE = QString::number(SQLITE_NOTADB);

// Columns of "PRAGMA table_info".
constexpr int TABLE_INFO_NAME = 1;
constexpr int TABLE_INFO_TYPE = 2;
constexpr int TABLE_INFO_NOT_NULL = 3;
constexpr int TABLE_INFO_DEFAULT = 4;
constexpr int TABLE_INFO_PRIMARY_KEY = 5;

using RegexpCache = QCache<QString, QRegularExpression>;

// "x REGEXP pattern" calls regexp(pattern, x). An invalid pattern is an error of the statement,
// not a silent mismatch.
void regexpFunction(sqlite3_context* context, int argumentCount, sqlite3_value** arguments)
{
    if (argumentCount != 2) {
        sqlite3_result_error(context, "regexp() takes a pattern and a text", -1);
        return;
    }
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0])));
    const QString subject = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1])));
    auto* const cache = static_cast<RegexpCache*>(sqlite3_user_data(context));
    QRegularExpression* expression = cache->object(pattern);
    if (expression == nullptr) {
        auto compiled = std::make_unique<QRegularExpression>(pattern, QRegularExpression::DontCaptureOption);
        if (!compiled->isValid()) {
            const QByteArray message = QStringLiteral("invalid regular expression \"%1\": %2")
                                           .arg(pattern, compiled->errorString())
                                           .toUtf8();
            sqlite3_result_error(context, message.constData(), message.size());
            return;
        }
        expression = compiled.get();
        cache->insert(pattern, compiled.release());
    }
    sqlite3_result_int(context, subject.contains(*expression) ? 1 : 0);
}

void deleteRegexpCache(void* cache)
{
    delete static_cast<RegexpCache*>(cache);
}

// Qt's private part of every driver carries the kind of database that dbmsType() reports.
QSqlDriverPrivate* newSqliteDriverPrivate()
{
    auto* const d = new QSqlDriverPrivate();
    d->dbmsType = QSqlDriver::SQLite;
    return d;
}

// A name given whole in double quotes or brackets is taken as written.
bool isDelimited(const QString& name)
{
    return name.size() >= 2
           && ((name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
               || (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))));
}

QString quoted(QString name)
{
    const QChar quote(QLatin1Char('"'));
    return quote + name.replace(quote, QStringLiteral("\"\"")) + quote;
}

// The key that "PRAGMA key = …" (or "PRAGMA main.key(…)") gives the main database, as SQLCipher
// receives it; empty for any other statement.
QByteArray mainDatabaseKey(const QString& sql)
{
    static const QRegularExpression keyStatement(
        QStringLiteral(R"(^\s*PRAGMA\s+(?:"?main"?\s*\.\s*)?"?key"?\s*[=(]\s*('(?:[^']|'')*'|"(?:[^"]|"")*"|[^\s;)]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = keyStatement.match(sql);
    if (!match.hasMatch()) {
        return QByteArray();
    }
    QString literal = match.captured(1);
    const QChar quote = literal.at(0);
    if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
        literal = literal.mid(1, literal.size() - 2).replace(QString(2, quote), QString(quote));
    }
    return literal.toUtf8();
}

// The main database's file read through SQLite's own handle: another descriptor of it, once
// closed, would drop every POSIX lock this process holds on the file.
class SqliteFileDevice : public QIODevice
{
public:
    explicit SqliteFileDevice(sqlite3_file* file)
        : file_(file)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override
    {
        return false;
    }

    qint64 size() const override
    {
        sqlite3_int64 size = 0;
        return file_->pMethods->xFileSize(file_, &size) == SQLITE_OK ? size : 0;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 length = qMin(maxSize, size() - pos());
        if (length <= 0) {
            return 0;
        }
        return file_->pMethods->xRead(file_, data, int(length), pos()) == SQLITE_OK ? length : -1;
    }

    qint64 writeData(const char*, qint64) override
    {
        return -1;
    }

private:
    sqlite3_file* const file_;
};

// SQLCipher frees its codec memory in an exit handler that it registers when SQLite first
// initialises. A connection closed after that handler (one held by a static, or one that Qt's
// connection registry closes as the process ends) would read and free that memory once more, so
// every connection still open at exit is closed by a handler of ours, registered after the first
// open and therefore run before SQLCipher's. Never destroyed: drivers may close after static
// destructors have run.
struct OpenConnections
{
    QRecursiveMutex mutex;
    QVector<SqlCipherDriver*> drivers;
};

OpenConnections& openConnections()
{
    static OpenConnections* const connections = new OpenConnections();
    return *connections;
}

void closeOpenConnectionsAtExit()
{
    OpenConnections& connections = openConnections();
    const QMutexLocker locker(&connections.mutex);
    while (!connections.drivers.isEmpty()) {
        connections.drivers.last()->close();
    }
}

}  // namespace

SqlCipherDriver::SqlCipherDriver(QObject* parent)
    : QSqlDriver(*newSqliteDriverPrivate(), parent)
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
    case EventNotifications:
        return true;
    case QuerySize:
    case NamedPlaceholders:  // Qt rewrites ":name" into "?" for us
    case BatchOperations:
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
    refusal_.clear();
    // The option names Qt's own SQLite driver uses.
    int busyTimeout = BUSY_TIMEOUT_MS;
    bool readOnly = false;
    bool uri = false;
    bool sharedCache = false;
    int regexpCacheSize = 0;
    for (const QString& rawOption : connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString option = rawOption.trimmed();
        const int equals = option.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? option : option.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : option.mid(equals + 1).trimmed();
        bool valueIsNumber = false;
        const int number = value.toInt(&valueIsNumber);
        if (name == QLatin1String("QSQLITE_BUSY_TIMEOUT") && valueIsNumber) {
            busyTimeout = number;
        } else if (option == QLatin1String("QSQLITE_OPEN_READONLY")) {
            // A read-only file is neither created nor changed.
            readOnly = true;
        } else if (option == QLatin1String("QSQLITE_OPEN_URI")) {
            uri = true;
        } else if (option == QLatin1String("QSQLITE_ENABLE_SHARED_CACHE")) {
            sharedCache = true;
        } else if (name == QLatin1String("QSQLITE_ENABLE_REGEXP") && (equals < 0 || valueIsNumber)) {
            regexpCacheSize = equals < 0 || number <= 0 ? DEFAULT_REGEXP_CACHE_SIZE : number;
        }
    }
    // Qt confines a connection to one thread at a time, so SQLite's own per-call mutex only costs time.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    flags |= sharedCache ? SQLITE_OPEN_SHAREDCACHE : SQLITE_OPEN_PRIVATECACHE;
    if (uri) {
        flags |= SQLITE_OPEN_URI;
    }
    const int code = sqlite3_open_v2(databaseName.toUtf8().constData(), &connection_, flags, nullptr);
    if (code != SQLITE_OK) {
        setLastError(sqliteError(connection_, code, tr("Error opening database"), QSqlError::ConnectionError));
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
        setOpenError(true);
        return false;
    }
    sqlite3_busy_timeout(connection_, busyTimeout);
    if (regexpCacheSize > 0) {
        // SQLite deletes the cache with the function, also when registering fails.
        const int regexpCode = sqlite3_create_function_v2(connection_,
                                                          "regexp",
                                                          2,
                                                          SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                          new RegexpCache(regexpCacheSize),
                                                          &regexpFunction,
                                                          nullptr,
                                                          nullptr,
                                                          &deleteRegexpCache);
        if (regexpCode != SQLITE_OK) {
            setLastError(sqliteError(
                connection_, regexpCode, tr("Unable to define the REGEXP function"), QSqlError::ConnectionError));
            sqlite3_close_v2(connection_);
            connection_ = nullptr;
            setOpenError(true);
            return false;
        }
    }
    OpenConnections& connections = openConnections();
    {
        const QMutexLocker locker(&connections.mutex);
        static const bool exitHandlerRegistered = std::atexit(&closeOpenConnectionsAtExit) == 0;
        Q_UNUSED(exitHandlerRegistered)
        connections.drivers.append(this);
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    // Serialised with the exit handler, which may close this connection from another thread.
    OpenConnections& connections = openConnections();
    const QMutexLocker locker(&connections.mutex);
    if (connection_ != nullptr) {
        connections.drivers.removeOne(this);
        // Gone before the queries let go of their statements, so that they finalize them at once
        // instead of recycling them (which needs more of Qt than is left at exit).
        sqlite3* const connection = connection_;
        connection_ = nullptr;
        for (SqlCipherResult* const result : qAsConst(liveResults_)) {
            result->onConnectionClosed();
        }
        statementCache_.clear();
        sqlite3_update_hook(connection, nullptr, nullptr);
        notifiedTables_.clear();
        sqlite3_close_v2(connection);
    }
    refusal_.clear();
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
    return tableInfo(tableName, false);
}

QSqlIndex SqlCipherDriver::primaryIndex(const QString& tableName) const
{
    return tableInfo(tableName, true);
}

QString SqlCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType type) const
{
    if (identifier.isEmpty() || isDelimited(identifier)) {
        return identifier;
    }
    // A table may be named with its schema ("attached.table"), and each part is quoted apart.
    if (type == TableName) {
        const QStringList parts = splitTableName(identifier);
        if (parts.size() == 2 && !parts.at(0).isEmpty()) {
            return quoted(parts.at(0)) + QLatin1Char('.') + quoted(parts.at(1));
        }
    }
    return quoted(identifier);
}

bool SqlCipherDriver::subscribeToNotification(const QString& name)
{
    if (!isOpen()) {
        setLastError(QSqlError(tr("Database is not open"), QString(), QSqlError::ConnectionError));
        return false;
    }
    if (notifiedTables_.contains(name)) {
        setLastError(QSqlError(tr("Already subscribed to '%1'").arg(name), QString(), QSqlError::UnknownError));
        return false;
    }
    // SQLite has one change hook per connection; it serves every subscribed table.
    if (notifiedTables_.isEmpty()) {
        sqlite3_update_hook(connection_, &SqlCipherDriver::rowChanged, this);
    }
    notifiedTables_ << name;
    return true;
}

bool SqlCipherDriver::unsubscribeFromNotification(const QString& name)
{
    if (!isOpen()) {
        setLastError(QSqlError(tr("Database is not open"), QString(), QSqlError::ConnectionError));
        return false;
    }
    if (!notifiedTables_.removeOne(name)) {
        setLastError(QSqlError(tr("Not subscribed to '%1'").arg(name), QString(), QSqlError::UnknownError));
        return false;
    }
    if (notifiedTables_.isEmpty()) {
        sqlite3_update_hook(connection_, nullptr, nullptr);
    }
    return true;
}

QStringList SqlCipherDriver::subscribedToNotifications() const
{
    return notifiedTables_;
}

void SqlCipherDriver::rowChanged(void* driver, int, const char*, const char* table, qint64 rowId)
{
    // SQLite calls this in the middle of a statement, where nothing may touch the connection:
    // the signal goes out once control is back in the event loop.
    auto* const self = static_cast<SqlCipherDriver*>(driver);
    const QString tableName = QString::fromUtf8(table);
    QMetaObject::invokeMethod(
        self, [self, tableName, rowId] { self->onRowChanged(tableName, rowId); }, Qt::QueuedConnection);
}

void SqlCipherDriver::onRowChanged(const QString& tableName, qint64 rowId)
{
    if (notifiedTables_.contains(tableName)) {
        emit notification(tableName, UnknownSource, QVariant(rowId));
    }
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
    if (refusal_.isEmpty()) {
        if (sqlite3_stmt* const cached = statementCache_.take(sql)) {
            return cached;
        }
        checkKeyedFile(sql);
    }
    if (!refusal_.isEmpty()) {
        error = QSqlError(tr("Unable to read database"), refusal_, QSqlError::ConnectionError, NOT_A_DATABASE_CODE);
        return nullptr;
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

void SqlCipherDriver::checkKeyedFile(const QString& sql) const
{
    QByteArray key = mainDatabaseKey(sql);
    sqlite3_file* file = nullptr;
    if (key.isEmpty() || sqlite3_file_control(connection_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || file == nullptr || file->pMethods == nullptr) {
        return;
    }
    // SQLite would take page 1's page size and reserve for the file's, and SQLCipher, which keeps
    // its own, would then read and write past the pages SQLite hands it.
    SqliteFileDevice device(file);
    refusal_ = SqlCipherPageCipher::headerMismatch(device, key);
    OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
}

bool SqlCipherDriver::holdsAnotherStatement(const void* text, int byteCount) const
{
    // After the statement and its semicolon only blanks and comments may follow. Anything else,
    // even an empty statement or a faulty text, would be a statement of its own.
    const QString rest = QString::fromRawData(static_cast<const QChar*>(text), byteCount / int(sizeof(QChar)));
    int i = 0;
    while (i < rest.size()) {
        if (rest.at(i).isSpace()) {
            ++i;
        } else if (rest.midRef(i, 2) == QLatin1String("--")) {
            const int end = rest.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? rest.size() : end + 1;
        } else if (rest.midRef(i, 2) == QLatin1String("/*")) {
            const int end = rest.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? rest.size() : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

void SqlCipherDriver::recycleStatement(const QString& sql, sqlite3_stmt* statement) const
{
    if (connection_ == nullptr) {
        sqlite3_finalize(statement);
        return;
    }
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
    // SQLite's own rules for the affinity of a declared type, in SQLite's order; within them the
    // types Qt programs know from SQLite: "int" and "integer" as int, "bool" as bool, "numeric"
    // and "decimal" as double.
    const QString type = declaredType.trimmed().toLower();
    if (type.contains(QLatin1String("int"))) {
        return type == QLatin1String("int") || type == QLatin1String("integer") ? QVariant::Int : QVariant::LongLong;
    }
    if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("clob"))
        || type.contains(QLatin1String("text"))) {
        return QVariant::String;
    }
    if (type.contains(QLatin1String("blob"))) {
        return QVariant::ByteArray;
    }
    if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa"))
        || type.contains(QLatin1String("doub")) || type.startsWith(QLatin1String("numeric"))
        || type.startsWith(QLatin1String("decimal"))) {
        return QVariant::Double;
    }
    if (type == QLatin1String("bool") || type == QLatin1String("boolean")) {
        return QVariant::Bool;
    }
    return QVariant::String;
}

QStringList SqlCipherDriver::splitTableName(const QString& tableName)
{
    // Parts are separated by a dot outside quotes and brackets. A part is quoted only when it
    // starts with the quote; within double quotes a doubled quote stands for one.
    QStringList parts{QString()};
    bool partStarted = false;
    QChar closing;
    for (int i = 0; i < tableName.size(); ++i) {
        const QChar c = tableName.at(i);
        if (!closing.isNull()) {
            if (c != closing) {
                parts.last() += c;
            } else if (c == QLatin1Char('"') && i + 1 < tableName.size() && tableName.at(i + 1) == c) {
                parts.last() += c;
                ++i;
            } else {
                closing = QChar();
            }
        } else if (!partStarted && c == QLatin1Char('"')) {
            closing = c;
        } else if (!partStarted && c == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        } else if (c == QLatin1Char('.') && parts.size() == 1) {
            parts << QString();
            partStarted = false;
            continue;
        } else {
            parts.last() += c;
        }
        partStarted = true;
    }
    if (parts.size() == 1) {
        parts.prepend(QString());
    }
    return parts;
}

QSqlIndex SqlCipherDriver::tableInfo(const QString& tableName, bool primaryKeyOnly) const
{
    if (!isOpen()) {
        return QSqlIndex();
    }
    const QStringList parts = splitTableName(tableName);
    const QString schema = parts.at(0);
    const QString table = parts.at(1);
    const QString fieldTable = isDelimited(tableName) ? stripDelimiters(tableName, TableName) : tableName;
    QString pragma = QStringLiteral("PRAGMA ");
    if (!schema.isEmpty()) {
        pragma += quoted(schema) + QLatin1Char('.');
    }
    pragma += QStringLiteral("table_info(%1)").arg(quoted(table));
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    QSqlIndex columns;
    if (!query.exec(pragma)) {
        return columns;
    }
    struct Column
    {
        QSqlField field;
        int keyPosition;
        QString declaredType;
    };
    QVector<Column> found;
    int keyColumns = 0;
    while (query.next()) {
        const QString declaredType = query.value(TABLE_INFO_TYPE).toString();
        QSqlField field(query.value(TABLE_INFO_NAME).toString(), fieldType(declaredType), fieldTable);
        field.setRequired(query.value(TABLE_INFO_NOT_NULL).toInt() != 0);
        const QVariant defaultValue = query.value(TABLE_INFO_DEFAULT);
        if (!defaultValue.isNull()) {
            // SQLite gives the default as written in the schema; a text literal loses its quotes.
            QString text = defaultValue.toString();
            if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
                text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            }
            field.setDefaultValue(text);
        }
        const int keyPosition = query.value(TABLE_INFO_PRIMARY_KEY).toInt();
        keyColumns += keyPosition > 0 ? 1 : 0;
        found.append({field, keyPosition, declaredType});
    }
    // Only a key of one column declared exactly "INTEGER" stands for the row id, which SQLite
    // numbers by itself.
    for (Column& column : found) {
        if (keyColumns == 1 && column.keyPosition > 0
            && column.declaredType.trimmed().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0) {
            column.field.setAutoValue(true);
        }
    }
    if (primaryKeyOnly) {
        std::stable_sort(found.begin(), found.end(), [](const Column& a, const Column& b) {
            return a.keyPosition < b.keyPosition;
        });
    }
    for (const Column& column : qAsConst(found)) {
        if (!primaryKeyOnly || column.keyPosition > 0) {
            columns.append(column.field);
        }
    }
    return columns;
}

}  // namespace quorin::base::connection::sqlcipherdriver
