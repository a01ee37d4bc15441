#include "Base/Connection/SqlCipherDriver/SqlCipherResult.h"

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlField>
#include <QTime>

#include <sqlite3.h>

#include <limits>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

// No row ever gets this id from SQLite's automatic numbering.
constexpr sqlite3_int64 noInsertMarker = std::numeric_limits<sqlite3_int64>::min();

QString translated(const char* text)
{
    return QCoreApplication::translate("SqlCipherResult", text);
}

// SQLite keeps its own copy of texts and blobs, so a statement never points into a value that
// has gone; the values need no keeping and no unbinding after each run.
int bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    return sqlite3_bind_text64(statement,
                               index,
                               reinterpret_cast<const char*>(text.constData()),
                               quint64(text.size()) * sizeof(QChar),
                               SQLITE_TRANSIENT,
                               SQLITE_UTF16);
}

// A time as Qt's ISO form with milliseconds writes it. UTC times of four-digit years, the form
// the layer writes for every row, are put together here: Qt's formatter costs more than the
// rest of binding a row.
QString isoText(const QDateTime& time)
{
    const QDate date = time.date();
    if (time.timeSpec() != Qt::UTC || date.year() < 1000 || date.year() > 9999 || !time.time().isValid())
        return time.toString(Qt::ISODateWithMs);
    const QTime clock = time.time();
    QString text(24, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = QLatin1Char(char('0' + value % 10));
            value /= 10;
        }
        out += digits;
    };
    const auto mark = [&out](char c) { *out++ = QLatin1Char(c); };
    put(date.year(), 4);
    mark('-');
    put(date.month(), 2);
    mark('-');
    put(date.day(), 2);
    mark('T');
    put(clock.hour(), 2);
    mark(':');
    put(clock.minute(), 2);
    mark(':');
    put(clock.second(), 2);
    mark('.');
    put(clock.msec(), 3);
    mark('Z');
    return text;
}

// Casting a double outside the target's range is undefined behaviour, so such values saturate.
template <typename Integer> Integer truncated(double value)
{
    constexpr double lowest = double(std::numeric_limits<Integer>::min());
    constexpr double highest = double(std::numeric_limits<Integer>::max());
    if (value <= lowest) {
        return std::numeric_limits<Integer>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(value);
}

// The type a value of SQLite's storage class reads as; none for NULL or no value at all.
QVariant::Type storageType(int storageClass)
{
    switch (storageClass) {
    case SQLITE_INTEGER:
        return QVariant::Int;
    case SQLITE_FLOAT:
        return QVariant::Double;
    case SQLITE_BLOB:
        return QVariant::ByteArray;
    case SQLITE_TEXT:
        return QVariant::String;
    default:
        break;
    }
    return QVariant::Invalid;
}

}  // namespace

SqlCipherResult::SqlCipherResult(const SqlCipherDriver* driver)
    : QSqlResult(driver)
    , driver_(driver)
{
    driver_->attach(this);
}

SqlCipherResult::~SqlCipherResult()
{
    releaseStatement();
    if (driver_ != nullptr) {
        driver_->detach(this);
    }
}

QVariant SqlCipherResult::handle() const
{
    return QVariant::fromValue(statement_);
}

bool SqlCipherResult::prepare(const QString& query)
{
    releaseStatement();
    if (driver_ == nullptr) {
        setLastError(QSqlError(translated("The connection no longer exists"), QString(), QSqlError::StatementError));
        return false;
    }
    QSqlError error;
    statement_ = driver_->acquireStatement(query, error);
    if (error.isValid()) {
        setLastError(error);
        return false;
    }
    sql_ = query;
    prepared_ = true;
    return true;
}

bool SqlCipherResult::exec()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    forgetRows();
    keepsRows_ = !isForwardOnly();
    rowsAffected_ = -1;
    lastInsertId_ = QVariant();
    if (!prepared_) {
        setLastError(QSqlError(translated("No statement is prepared"), QString(), QSqlError::StatementError));
        return false;
    }
    if (statement_ == nullptr) {
        // The text held only blanks, comments or semicolons: nothing to run, nothing failed.
        setSelect(false);
        setActive(true);
        return true;
    }
    if (!bindValues()) {
        return false;
    }
    startInsertTracking();
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        cursor_ = Cursor::FIRST_ROW_WAITING;
    } else if (code == SQLITE_DONE) {
        completeStatement();
    } else {
        failStatement(code, translated("Unable to execute statement"), QSqlError::StatementError);
        return false;
    }
    // A schema change makes SQLite recompile the statement, which may change its columns and
    // their names, so the record is built again when it is next asked for.
    columnCount_ = sqlite3_column_count(statement_);
    recordBuilt_ = false;
    // A column without a declared type takes the type of its first value.
    firstRowTypes_.fill(0, columnCount_);
    if (code == SQLITE_ROW) {
        for (int column = 0; column < columnCount_; ++column) {
            firstRowTypes_[column] = sqlite3_column_type(statement_, column);
        }
    }
    setSelect(columnCount_ > 0);
    setActive(true);
    return true;
}

bool SqlCipherResult::reset(const QString& query)
{
    return prepare(query) && exec();
}

QVariant SqlCipherResult::data(int column)
{
    if (column < 0 || column >= columnCount_) {
        return QVariant();
    }
    if (keepsRows_) {
        return at() >= 0 && at() < keptRowCount_ ? keptRows_.at(at() * columnCount_ + column) : QVariant();
    }
    switch (cursor_) {
    case Cursor::ON_ROW:
        return columnValue(column);
    case Cursor::ON_BUFFERED_ROW:
        return lastRow_.at(column);
    case Cursor::IDLE:
    case Cursor::FIRST_ROW_WAITING:
        break;
    }
    return QVariant();
}

bool SqlCipherResult::isNull(int column)
{
    if (column < 0 || column >= columnCount_) {
        return true;
    }
    if (keepsRows_) {
        return at() < 0 || at() >= keptRowCount_ || keptRows_.at(at() * columnCount_ + column).isNull();
    }
    switch (cursor_) {
    case Cursor::ON_ROW:
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    case Cursor::ON_BUFFERED_ROW:
        return lastRow_.at(column).isNull();
    case Cursor::IDLE:
    case Cursor::FIRST_ROW_WAITING:
        break;
    }
    return true;
}

bool SqlCipherResult::fetch(int row)
{
    if (!isActive() || !isSelect() || row < 0) {
        return false;
    }
    if (keepsRows_) {
        return fetchKept(row);
    }
    if (row < at()) {
        return refuseBackwardMove();
    }
    while (at() < row) {
        if (!fetchNext()) {
            return false;
        }
    }
    return true;
}

bool SqlCipherResult::fetchNext()
{
    if (keepsRows_) {
        return at() != QSql::AfterLastRow && fetch(at() + 1);
    }
    if (!stepToNextRow()) {
        return false;
    }
    setAt(at() + 1);
    return true;
}

bool SqlCipherResult::fetchFirst()
{
    return fetch(0);
}

bool SqlCipherResult::fetchPrevious()
{
    return fetch(at() - 1);
}

bool SqlCipherResult::refuseBackwardMove()
{
    // SQLite steps forward only and the driver keeps no rows: going back would mean running the
    // statement again, whose rows may differ by then. Saying so beats an unexplained false.
    setLastError(QSqlError(translated("The driver cannot move back in a result; run the query again"),
                           QString(),
                           QSqlError::StatementError));
    return false;
}

bool SqlCipherResult::fetchKept(int row)
{
    while (keptRowCount_ <= row) {
        if (!stepToNextRow()) {
            return false;
        }
        keepCurrentRow();
    }
    QSqlResult::setAt(row);
    return true;
}

bool SqlCipherResult::fetchLastKept()
{
    while (stepToNextRow()) {
        keepCurrentRow();
    }
    if (lastError().isValid() || keptRowCount_ == 0) {
        return false;
    }
    QSqlResult::setAt(keptRowCount_ - 1);
    return true;
}

bool SqlCipherResult::fetchLast()
{
    if (!isActive() || !isSelect()) {
        return false;
    }
    if (keepsRows_) {
        return fetchLastKept();
    }
    if (cursor_ == Cursor::ON_BUFFERED_ROW) {
        return true;
    }
    if (cursor_ != Cursor::ON_ROW && !fetchNext()) {
        return false;
    }
    // Only running past the last row shows that it was the last, and SQLite forgets it then.
    do {
        bufferCurrentRow();
    } while (fetchNext());
    if (lastError().isValid()) {
        return false;
    }
    cursor_ = Cursor::ON_BUFFERED_ROW;
    return true;
}

int SqlCipherResult::size()
{
    return -1;
}

int SqlCipherResult::numRowsAffected()
{
    return rowsAffected_;
}

QVariant SqlCipherResult::lastInsertId() const
{
    return lastInsertId_;
}

QSqlRecord SqlCipherResult::record() const
{
    if (!isActive() || !isSelect() || statement_ == nullptr) {
        return QSqlRecord();
    }
    if (!recordBuilt_) {
        record_.clear();
        for (int column = 0; column < columnCount_; ++column) {
            const char* const declaredType = sqlite3_column_decltype(statement_, column);
            const QVariant::Type type = declaredType != nullptr
                                            ? SqlCipherDriver::fieldType(QString::fromUtf8(declaredType))
                                            : storageType(firstRowTypes_.value(column));
            record_.append(QSqlField(QString::fromUtf8(sqlite3_column_name(statement_, column)),
                                     type,
                                     QString::fromUtf8(sqlite3_column_table_name(statement_, column))));
        }
        recordBuilt_ = true;
    }
    return record_;
}

void SqlCipherResult::setActive(bool active)
{
    if (!active) {
        stopStepping();
        forgetRows();
    }
    QSqlResult::setActive(active);
}

void SqlCipherResult::setAt(int index)
{
    // Stepping goes forward only: once moved off the statement's row, the rows left must not be
    // handed out under the wrong index. Kept rows are found by index and stay.
    const bool leavesRow =
        index == QSql::AfterLastRow || (index == QSql::BeforeFirstRow && cursor_ != Cursor::FIRST_ROW_WAITING);
    if (leavesRow && !keepsRows_) {
        stopStepping();
    }
    QSqlResult::setAt(index);
}

void SqlCipherResult::detachFromResultSet()
{
    stopStepping();
}

void SqlCipherResult::bindValue(int index, const QVariant& value, QSql::ParamType type)
{
    // Qt's own bookkeeping gives every positional value a placeholder name on the way in, which
    // costs more than binding it; an input value only needs its slot.
    if (type != QSql::In) {
        QSqlResult::bindValue(index, value, type);
        return;
    }
    QVector<QVariant>& values = boundValues();
    if (values.size() <= index)
        values.resize(index + 1);
    values[index] = value;
}

bool SqlCipherResult::bindValues()
{
    const QVector<QVariant>& values = boundValues();
    if (values.size() != sqlite3_bind_parameter_count(statement_)) {
        setLastError(QSqlError(translated("Parameter count mismatch"), QString(), QSqlError::StatementError));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        const int code = bindVariant(statement_, i + 1, value);
        if (code == SQLITE_MISMATCH) {
            setLastError(QSqlError(translated("Unable to bind a value of type %1 to parameter %2")
                                       .arg(QString::fromLatin1(value.typeName()))
                                       .arg(i + 1),
                                   QString(),
                                   QSqlError::StatementError));
            finishStatement();
            return false;
        }
        if (code != SQLITE_OK) {
            failStatement(code, translated("Unable to bind parameters"), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

int bindVariant(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull()) {
        return sqlite3_bind_null(statement, index);
    }
    switch (value.userType()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite has no unsigned integers: the 64 bits are kept, toULongLong() reads the value back.
        return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.toULongLong()));
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QString:
        return bindText(statement, index, *static_cast<const QString*>(value.constData()));
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob64(statement, index, bytes.constData(), quint64(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return bindText(statement, index, isoText(*static_cast<const QDateTime*>(value.constData())));
    case QMetaType::QDate:
        return bindText(statement, index, value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return bindText(statement, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        break;
    }
    QVariant text = value;
    // A value without a text form (a list, a map) would otherwise be stored as an empty text.
    if (!text.convert(QMetaType::QString)) {
        return SQLITE_MISMATCH;
    }
    return bindText(statement, index, text.toString());
}

bool SqlCipherResult::stepToNextRow()
{
    switch (cursor_) {
    case Cursor::FIRST_ROW_WAITING:
        cursor_ = Cursor::ON_ROW;
        return true;
    case Cursor::ON_ROW:
        break;
    case Cursor::IDLE:
    case Cursor::ON_BUFFERED_ROW:
        return false;
    }
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        completeStatement();
    } else {
        failStatement(code, translated("Unable to fetch row"), QSqlError::UnknownError);
    }
    return false;
}

void SqlCipherResult::startInsertTracking()
{
    sqlite3* const connection = sqlite3_db_handle(statement_);
    totalChangesBefore_ = sqlite3_total_changes64(connection);
    tracksInsert_ = sqlite3_stmt_readonly(statement_) == 0;
    if (tracksInsert_) {
        // SQLite keeps the id of the last insert, whichever statement made it. A marker set here
        // shows whether this statement inserted; the old id comes back if it did not.
        rowIdBefore_ = sqlite3_last_insert_rowid(connection);
        sqlite3_set_last_insert_rowid(connection, noInsertMarker);
    }
}

void SqlCipherResult::completeStatement()
{
    sqlite3* const connection = sqlite3_db_handle(statement_);
    // sqlite3_changes() keeps the count of the last statement that changed rows, whichever it was.
    rowsAffected_ = sqlite3_total_changes64(connection) != totalChangesBefore_ ? int(sqlite3_changes64(connection)) : 0;
    endInsertTracking();
    finishStatement();
}

void SqlCipherResult::endInsertTracking()
{
    if (!tracksInsert_) {
        return;
    }
    tracksInsert_ = false;
    sqlite3* const connection = sqlite3_db_handle(statement_);
    const sqlite3_int64 rowId = sqlite3_last_insert_rowid(connection);
    if (rowId != noInsertMarker) {
        lastInsertId_ = qlonglong(rowId);
    } else {
        sqlite3_set_last_insert_rowid(connection, rowIdBefore_);
    }
}

void SqlCipherResult::failStatement(int code, const QString& text, QSqlError::ErrorType type)
{
    setLastError(SqlCipherDriver::sqliteError(sqlite3_db_handle(statement_), code, text, type));
    endInsertTracking();
    finishStatement();
}

void SqlCipherResult::finishStatement()
{
    // A finished statement that is not reset keeps its read lock on the file.
    sqlite3_reset(statement_);
    cursor_ = Cursor::IDLE;
}

void SqlCipherResult::stopStepping()
{
    if (cursor_ == Cursor::FIRST_ROW_WAITING || cursor_ == Cursor::ON_ROW) {
        endInsertTracking();
        finishStatement();
    }
    cursor_ = Cursor::IDLE;
    lastRow_.clear();
}

void SqlCipherResult::forgetRows()
{
    keptRows_ = QVector<QVariant>();
    keptRowCount_ = 0;
}

void SqlCipherResult::keepCurrentRow()
{
    for (int column = 0; column < columnCount_; ++column) {
        keptRows_.append(columnValue(column));
    }
    ++keptRowCount_;
}

void SqlCipherResult::releaseStatement()
{
    if (statement_ != nullptr) {
        driver_->recycleStatement(sql_, statement_);
        statement_ = nullptr;
    }
    lastRow_.clear();
    forgetRows();
    cursor_ = Cursor::IDLE;
    prepared_ = false;
    columnCount_ = 0;
    recordBuilt_ = false;
}

void SqlCipherResult::onConnectionClosed()
{
    releaseStatement();
    // The text goes with the statement, so that nobody takes this query for a prepared one.
    setQuery(QString());
    QSqlResult::setActive(false);
    QSqlResult::setAt(QSql::BeforeFirstRow);
}

void SqlCipherResult::onDriverDestroyed()
{
    driver_ = nullptr;
}

void SqlCipherResult::bufferCurrentRow()
{
    lastRow_.resize(columnCount_);
    for (int column = 0; column < columnCount_; ++column) {
        lastRow_[column] = columnValue(column);
    }
}

QVariant SqlCipherResult::columnValue(int column) const
{
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return integerValue(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
        return floatValue(sqlite3_column_double(statement_, column));
    case SQLITE_BLOB: {
        // SQLite gives no pointer for an empty blob; it must still read as an empty, non-null value.
        const char* const bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return QByteArray(bytes != nullptr ? bytes : "", sqlite3_column_bytes(statement_, column));
    }
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                 sqlite3_column_bytes(statement_, column));
    }
}

QVariant SqlCipherResult::integerValue(qint64 value) const
{
    switch (numericalPrecisionPolicy()) {
    case QSql::LowPrecisionInt32:
        return int(value);
    case QSql::HighPrecision:
        return QString::number(value);
    case QSql::LowPrecisionInt64:
    case QSql::LowPrecisionDouble:
        break;
    }
    // A 64-bit integer is already exact, and an integer column must not turn into double.
    return qlonglong(value);
}

QVariant SqlCipherResult::floatValue(double value) const
{
    switch (numericalPrecisionPolicy()) {
    case QSql::LowPrecisionInt32:
        return truncated<int>(value);
    case QSql::LowPrecisionInt64:
        return qlonglong(truncated<qint64>(value));
    case QSql::HighPrecision:
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    case QSql::LowPrecisionDouble:
        break;
    }
    return value;
}

}  // namespace quorin::base::connection::sqlcipherdriver
