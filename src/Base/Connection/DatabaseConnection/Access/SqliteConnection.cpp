#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherConnectionState.h"

#include <QSqlDriver>
#include <QSqlRecord>

#include <algorithm>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLITECONNECTION, "quorin.SqliteConnection")

using domain::api::ISqlQuery;
using domain::types::DatabaseConnectionError;

namespace {

const QString driverName = QStringLiteral("QSQLCIPHER");
// SQLite allows the same savepoint name on several levels; RELEASE and ROLLBACK TO take the innermost.
const QString savepointName = QStringLiteral("quorin_transaction");

SqlQuery selectTableNames()
{
    return SqlQuery().selectColumns({QStringLiteral("name")}).fromTable(QStringLiteral("sqlite_master"))
        .whereColumn(QStringLiteral("type")).equals(QStringLiteral("table"));
}

} // namespace

SqliteConnection::SqliteConnection(const QString& connectionName, QObject* parent)
    : QObject(parent), connectionName_(connectionName), busyTimeout_(databaseBusyTimeoutMilliseconds)
{
    // Registers a second, never opened connection under "<name>dummy"; openDatabase() adds the real
    // one under the plain name. Kept as the application has always done it: the spare entry stays
    // in Qt's connection list for the life of the process and does no harm.
    QSqlDatabase::addDatabase(driverName, connectionName_ + QStringLiteral("dummy"));
}

SqliteConnection::~SqliteConnection()
{
    reusableStatement_.reset();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase SqliteConnection::getDatabase() const
{
    // Every operation starts here, so the first one after a codec failure gets a working connection.
    if (reopenPending_)
        reopenAfterCodecFailure();
    return QSqlDatabase::database(connectionName_, true);
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    busyTimeout_ = milliseconds;
    QSqlDatabase database = QSqlDatabase::database(connectionName_, false);
    if (database.isOpen())
        QSqlQueryWrapper(database).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeout_));
}

int SqliteConnection::busyTimeout() const
{
    return busyTimeout_;
}

// Despite its name this answers the connection's name, not the file's path; callers only use it to
// tell connections apart in log lines, and the path stays out of the log.
QString SqliteConnection::getDatabaseFilePath() const
{
    return connectionName_;
}

QSqlError SqliteConnection::lastError() const
{
    return lastError_;
}

bool SqliteConnection::openDatabase(const QString& filePath, const QString&, const QString&, const QString& key)
{
    return open(filePath, key, QString());
}

bool SqliteConnection::openDatabaseReadOnly(const QString& filePath, const QString& key)
{
    return open(filePath, key, QStringLiteral("QSQLITE_OPEN_READONLY"));
}

bool SqliteConnection::open(const QString& filePath, const QString& key, const QString& connectOptions)
{
    reusableStatement_.reset();
    reopenPending_ = false;
    key_.clear();
    // A reopened connection replaces the one before it, which goes first, explicitly: Qt warns of
    // a duplicate name when it does that itself.
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
    const QSqlDatabase registered = QSqlDatabase::addDatabase(driverName, connectionName_);
    if (!registered.isValid()) {
        qCCritical(SQLITECONNECTION) << registered.lastError();
        emit error(DatabaseConnectionError::DRIVER_NOT_VALID);
    }

    QSqlDatabase database = getDatabase();
    database.setDatabaseName(filePath);
    database.setConnectOptions(connectOptions);
    if (!database.open()) {
        emit error(DatabaseConnectionError::DATABASE_NOT_OPENED);
        qCCritical(SQLITECONNECTION) << QStringLiteral("Could not open database '%1'").arg(filePath);
        return false;
    }

    QSqlQueryWrapper statement(database);
    // Quotes in the key are doubled so that a key can never end the literal early.
    if (!statement.exec(QStringLiteral("PRAGMA key = %1;").arg(SqlQuery::quoteStringLiteral(key)))) {
        qCCritical(SQLITECONNECTION) << QStringLiteral("Could not decrypt database '%1'").arg(filePath);
        return false;
    }
    if (!statement.exec(QStringLiteral("PRAGMA foreign_keys = ON;"))) {
        qCWarning(SQLITECONNECTION) << "Could not enable foreign key support."
                                    << "The application won't obey foreign key constraints.";
    }
    statement.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    statement.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    statement.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeout_));
    filePath_ = filePath;
    key_ = key;
    connectOptions_ = connectOptions;
    return true;
}

void SqliteConnection::reopenAfterCodecFailure() const
{
    reopenPending_ = false;
    // SQLCipher keeps its codec failed after one page it could not read (an I/O error, say), and
    // every later statement on the connection fails; only a new connection starts afresh.
    qCWarning(SQLITECONNECTION) << QStringLiteral("Reopening the connection to database '%1' after its encryption "
                                                  "layer failed").arg(filePath_);
    const QString filePath = filePath_;
    const QString key = key_;
    const QString connectOptions = connectOptions_;
    auto* const self = const_cast<SqliteConnection*>(this);
    self->reusableStatement_.reset();
    QSqlDatabase::database(connectionName_, false).close();
    self->open(filePath, key, connectOptions);
}

void SqliteConnection::closeDatabase()
{
    qCInfo(SQLITECONNECTION) << "Closing Connection to " << connectionName_;
    reusableStatement_.reset();
    reopenPending_ = false;
    key_.clear();
    getDatabase().close();
}

void SqliteConnection::rekeyDatabase(QString newKey)
{
    QSqlDatabase database = getDatabase();
    QSqlQueryWrapper statement(database);
    if (!statement.exec(QStringLiteral("PRAGMA rekey = %1;").arg(SqlQuery::quoteStringLiteral(newKey)))) {
        qCCritical(SQLITECONNECTION)
            << QStringLiteral("Could not decrypt database '%1'").arg(database.databaseName());
    }
}

bool SqliteConnection::changeForeignKeyActivation(bool activate)
{
    const QString text =
        QStringLiteral("PRAGMA foreign_keys = %1").arg(activate ? QStringLiteral("ON") : QStringLiteral("OFF"));
    QSqlQueryWrapper statement(getDatabase());
    const bool succeeded = statement.exec(text);
    if (!succeeded)
        qCCritical(SQLITECONNECTION) << statement.lastError();
    return succeeded;
}

bool SqliteConnection::activateForeignKeys()
{
    const bool succeeded = changeForeignKeyActivation(true);
    if (succeeded) {
        qCInfo(SQLITECONNECTION) << "Activated foreign key support.";
    } else {
        qCWarning(SQLITECONNECTION) << "Could not enable foreign key support."
                                    << "The application won't obey foreign key constraints.";
    }
    return succeeded;
}

bool SqliteConnection::deactivateForeignKeys()
{
    const bool succeeded = changeForeignKeyActivation(false);
    if (succeeded) {
        qCInfo(SQLITECONNECTION) << "Deactivated foreign key support.";
    } else {
        qCWarning(SQLITECONNECTION) << "Could not disable foreign key support."
                                    << "The application will obey foreign key constraints.";
    }
    return succeeded;
}

bool SqliteConnection::containsTable(const QString& tableName) const
{
    return getDatabase().tables(QSql::Tables).contains(tableName, Qt::CaseSensitive);
}

QStringList SqliteConnection::getColumnNames(const QString& tableName)
{
    const QSqlDatabase database = getDatabase();
    const QSqlRecord record = database.driver()->record(tableName);
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

void SqliteConnection::emptyDatabase()
{
    const QVariantList tableNames = fetchSingleColumn(selectTableNames());
    const QSqlDriver* const driver = getDatabase().driver();
    deactivateForeignKeys();

    QList<QSharedPointer<ISqlQuery>> deletes;
    for (const QVariant& name : tableNames) {
        if (!name.isValid() || name.type() != QVariant::String)
            continue;
        const QString table = name.toString();
        if (table.isEmpty() || table == databaseVersionInfoString)
            continue;
        deletes.append(QSharedPointer<ISqlQuery>(
            new SqlQuery(SqlQuery().deleteFromTable(driver->escapeIdentifier(table, QSqlDriver::TableName)))));
    }

    if (!executeTransaction(deletes)) {
        qCWarning(SQLITECONNECTION) << QStringLiteral("Failed to empty tables of database '%1'").arg(getDatabaseFilePath());
        activateForeignKeys();
        return;
    }
    execute(SqlQuery().vacuum());
    activateForeignKeys();
    qCInfo(SQLITECONNECTION) << QStringLiteral("Emptied all tables of database '%1'").arg(getDatabaseFilePath());
}

int SqliteConnection::getDatabaseVersionInfo()
{
    const QList<QList<QVariant>> tables = fetch(selectTableNames());
    const bool hasVersionTable = std::any_of(tables.cbegin(), tables.cend(), [](const QList<QVariant>& row) {
        return row.size() == 1 && row.first().toString() == databaseVersionInfoString;
    });
    if (!hasVersionTable)
        return 0;

    int version = 0;
    const QList<QList<QVariant>> rows =
        fetch(SqlQuery().selectColumns({QStringLiteral("version")}).fromTable(databaseVersionInfoString));
    for (const QList<QVariant>& row : rows) {
        const int rowVersion = row.isEmpty() ? 0 : sqlhelper::readIntSqlValue(row.first(), 0);
        version = std::max(version, rowVersion);
    }
    return version;
}

void SqliteConnection::reportFailure(const QSqlError& failure, DatabaseConnectionError kind) const
{
    noteFailure(failure);
    emit error(kind);
    if (sqlcipherdriver::isLockFailure(failure))
        emit locked();
}

void SqliteConnection::noteFailure(const QSqlError& failure) const
{
    lastError_ = failure;
    if (sqlcipherdriver::isLockFailure(failure)) {
        qCCritical(SQLITECONNECTION) << QStringLiteral("The database '%1' is locked by another program; gave up after %2 ms (%3)")
                                            .arg(filePath_)
                                            .arg(busyTimeout_)
                                            .arg(failure.text());
        return;
    }
    qCCritical(SQLITECONNECTION) << failure;
    if (key_.isEmpty() || reopenPending_)
        return;
    QSqlQueryWrapper status(QSqlDatabase::database(connectionName_, false));
    reopenPending_ = status.exec(QStringLiteral("PRAGMA cipher_status")) && status.next()
        && status.value(0).toString() == QLatin1String("0");
}

bool SqliteConnection::bindValuesToQuery(QSqlQueryWrapper& statement, const QString& text,
                                         const QVariantList& values) const
{
    if (!statement.prepare(text)) {
        reportFailure(statement.lastError(), DatabaseConnectionError::PREPARATION_FAILED);
        return false;
    }
    bindValues(statement, values);
    return true;
}

void SqliteConnection::bindValues(QSqlQueryWrapper& statement, const QVariantList& values) const
{
    for (const QVariant& value : values)
        statement.addBindValue(value);
}

QSqlQueryWrapper* SqliteConnection::statementFor(const QString& text)
{
    QSqlDatabase database = getDatabase();
    // The driver forgets the text of a query whose statement it released (connection closed),
    // so a kept query that still answers with the same text is prepared and usable.
    if (reusableStatement_ && !text.isEmpty() && reusableStatement_->driver() == database.driver()
        && reusableStatement_->lastQuery() == text)
        return reusableStatement_.get();
    reusableStatement_ = std::make_unique<QSqlQueryWrapper>(database);
    // Rows are never read back here; forward-only keeps the driver from holding any it steps over.
    reusableStatement_->setForwardOnly(true);
    if (!reusableStatement_->prepare(text)) {
        reportFailure(reusableStatement_->lastError(), DatabaseConnectionError::PREPARATION_FAILED);
        reusableStatement_.reset();
        return nullptr;
    }
    return reusableStatement_.get();
}

domain::api::ISqlConnection::ExecuteResult SqliteConnection::execute(const ISqlQuery& query)
{
    QSqlQueryWrapper* const statement = statementFor(query.getPreparedQueryString());
    if (statement == nullptr)
        return {false, 0};
    bindValues(*statement, query.getBindValues());
    if (!statement->exec()) {
        reportFailure(statement->lastError(), DatabaseConnectionError::EXECUTION_FAILED);
        return {false, 0};
    }
    const QVariant insertId = statement->lastInsertId();
    const qint64 rowsAffected = statement->numRowsAffected();
    // A kept statement must not hold a read lock or a pending row until its next use; a
    // statement without rows has finished already.
    if (statement->isSelect())
        statement->finish();
    return {true, insertId.isValid() ? insertId.toULongLong() : 0, rowsAffected};
}

bool SqliteConnection::executeTransaction(const QList<QSharedPointer<ISqlQuery>>& queries)
{
    QSqlDatabase database = getDatabase();
    // Inside a transaction of the caller's the statements run in a savepoint, so that a failure
    // undoes only them and the caller's transaction is neither committed nor rolled back here.
    const bool nested = sqlcipherdriver::isInsideTransaction(database);
    if (!beginTransaction(database, nested))
        return false;
    if (!executeEach(database, queries)) {
        rollbackTransaction(database, nested);
        return false;
    }
    return commitTransaction(database, nested);
}

bool SqliteConnection::executeEach(QSqlDatabase& database, const QList<QSharedPointer<ISqlQuery>>& queries)
{
    QSqlQueryWrapper statement(database);
    statement.setForwardOnly(true);
    QString preparedText;
    for (const QSharedPointer<ISqlQuery>& query : queries) {
        if (query.isNull())
            return false;
        // A bulk insert repeats one long text many times: prepared once, it is only bound anew.
        if (query->getPreparedQueryString() == preparedText) {
            bindValues(statement, query->getBindValues());
        } else {
            preparedText.clear();
            if (!bindValuesToQuery(statement, query->getPreparedQueryString(), query->getBindValues()))
                return false;
            preparedText = query->getPreparedQueryString();
        }
        if (!statement.exec()) {
            noteFailure(statement.lastError());
            if (sqlcipherdriver::isLockFailure(statement.lastError()))
                emit locked();
            return false;
        }
        statement.finish();
    }
    return true;
}

bool SqliteConnection::beginTransaction(QSqlDatabase& database, bool nested)
{
    if (nested)
        return runTransactionStatement(database, QStringLiteral("SAVEPOINT ") + savepointName);
    if (!database.transaction()) {
        reportFailure(database.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    return true;
}

bool SqliteConnection::commitTransaction(QSqlDatabase& database, bool nested)
{
    if (nested) {
        if (runTransactionStatement(database, QStringLiteral("RELEASE ") + savepointName))
            return true;
        rollbackTransaction(database, nested);
        return false;
    }
    if (database.commit())
        return true;
    // A COMMIT that fails (another connection still reading) leaves the transaction open.
    reportFailure(database.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
    rollbackTransaction(database, nested);
    return false;
}

void SqliteConnection::rollbackTransaction(QSqlDatabase& database, bool nested)
{
    // Some failures (a full disk, an I/O error) end the transaction by themselves.
    if (!sqlcipherdriver::isInsideTransaction(database))
        return;
    if (nested) {
        runTransactionStatement(database, QStringLiteral("ROLLBACK TO ") + savepointName)
            && runTransactionStatement(database, QStringLiteral("RELEASE ") + savepointName);
        return;
    }
    if (!database.rollback())
        reportFailure(database.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
}

bool SqliteConnection::runTransactionStatement(QSqlDatabase& database, const QString& text)
{
    QSqlQueryWrapper statement(database);
    if (statement.exec(text))
        return true;
    reportFailure(statement.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
    return false;
}

bool SqliteConnection::executeForReading(QSqlQueryWrapper& statement, const ISqlQuery& query) const
{
    statement.setForwardOnly(true);
    if (!bindValuesToQuery(statement, query.getPreparedQueryString(), query.getBindValues()))
        return false;
    if (!statement.exec()) {
        reportFailure(statement.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    return true;
}

QList<QList<QVariant>> SqliteConnection::fetch(const ISqlQuery& query) const
{
    QSqlQueryWrapper statement(getDatabase());
    if (!executeForReading(statement, query))
        return {};
    return parseQueryResult(statement);
}

bool SqliteConnection::fetch(const ISqlQuery& query, RowCallback callback)
{
    QSqlQueryWrapper statement(getDatabase());
    return executeForReading(statement, query) && parseQueryResult(statement, std::move(callback));
}

bool SqliteConnection::fetchRows(const ISqlQuery& query, const RowReader& reader)
{
    QSqlQueryWrapper statement(getDatabase());
    return executeForReading(statement, query) && forEachRow(statement, reader);
}

bool SqliteConnection::forEachRow(QSqlQueryWrapper& statement, const RowReader& reader) const
{
    if (!statement.isActive()) {
        emit error(DatabaseConnectionError::RESULT_NOT_ACTIVE);
        return false;
    }
    const ResultRow current(statement);
    while (statement.next())
        reader(current);
    // next() answers false both at the end of the rows and when a step failed; only the error tells.
    if (statement.lastError().isValid()) {
        reportFailure(statement.lastError(), DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    return true;
}

bool SqliteConnection::forEachRow(QSqlQueryWrapper& statement, const RowCallback& callback) const
{
    // The width of a result does not change from row to row: the record is asked once, and the
    // row list is refilled in place, so a row costs no list allocation unless a caller kept it.
    QList<QVariant> row;
    return forEachRow(statement, RowReader([&](const ResultRow& current) {
        if (row.isEmpty()) {
            row.reserve(current.columnCount());
            for (int i = 0; i < current.columnCount(); ++i)
                row.append(QVariant());
        }
        for (int i = 0; i < row.size(); ++i)
            row[i] = current.value(i);
        callback(row, statement.size());
    }));
}

QList<QList<QVariant>> SqliteConnection::parseQueryResult(QSqlQueryWrapper& statement) const
{
    QList<QList<QVariant>> rows;
    // Half a result is no result: a reader must not take the rows before a damaged page for all.
    if (!forEachRow(statement, [&rows](const QList<QVariant>& row, int) { rows.append(row); }))
        return {};
    return rows;
}

bool SqliteConnection::parseQueryResult(QSqlQueryWrapper& statement, RowCallback callback)
{
    return forEachRow(statement, callback);
}

QVariant SqliteConnection::fetchSingleValue(const ISqlQuery& query) const
{
    const QList<QList<QVariant>> rows = fetch(query);
    if (rows.isEmpty() || (rows.size() == 1 && rows.first().isEmpty()))
        return QVariant();
    if (rows.size() == 1 && rows.first().size() == 1)
        return rows.first().first();
    qCWarning(SQLITECONNECTION) << "The result should consist of 1 or 0 values but instead it consists of"
                                << QStringLiteral("%1 row(s) and %2 column(s)").arg(rows.size()).arg(rows.first().size());
    emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    return QVariant();
}

QVariantList SqliteConnection::fetchSingleRow(const ISqlQuery& query) const
{
    const QList<QList<QVariant>> rows = fetch(query);
    if (rows.size() == 1)
        return rows.first();
    if (rows.isEmpty())
        return {};
    qCWarning(SQLITECONNECTION)
        << QStringLiteral("The result should consist of 1 or 0 rows but instead it consists of %1 rows").arg(rows.size());
    emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    return {};
}

QVariantList SqliteConnection::fetchSingleColumn(const ISqlQuery& query) const
{
    QVariantList column;
    const QList<QList<QVariant>> rows = fetch(query);
    for (const QList<QVariant>& row : rows) {
        if (row.isEmpty())
            break;
        if (row.size() > 1) {
            qCWarning(SQLITECONNECTION) << "The result should consist of exactly 1 or 0 columns but instead it"
                                        << QStringLiteral("consists of %1 columns").arg(row.size());
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            break;
        }
        column.append(row.first());
    }
    return column;
}

} // namespace quorin::base::connection::databaseconnection
