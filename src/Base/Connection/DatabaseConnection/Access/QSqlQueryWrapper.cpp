/*
 * Each method passes its arguments to the owned QSqlQuery and returns its result unchanged, adding
 * no checks, state or logging. Behaviour on errors, null fields or an inactive query is therefore
 * QSqlQuery's own, and a derived class overriding one method leaves the others going straight to
 * query_.
 */
#include "Base/Connection/DatabaseConnection/Access/QSqlQueryWrapper.h"

namespace quorin::base::connection::databaseconnection {

QSqlQueryWrapper::QSqlQueryWrapper(QSqlDatabase db) : query_(db) {}

// QSqlQuery runs a non-empty query text at once in this constructor, so the statement has already
// run when the wrapper exists.
QSqlQueryWrapper::QSqlQueryWrapper(const QString& query, QSqlDatabase db) : query_(query, db) {}

QSqlQueryWrapper::QSqlQueryWrapper(QSqlResult* result) : query_(result) {}

// Destroying query_ releases its result set along with the wrapper.
QSqlQueryWrapper::~QSqlQueryWrapper() = default;

bool QSqlQueryWrapper::isValid() const
{
    return query_.isValid();
}

bool QSqlQueryWrapper::isActive() const
{
    return query_.isActive();
}

bool QSqlQueryWrapper::isNull(int field) const
{
    return query_.isNull(field);
}

bool QSqlQueryWrapper::isNull(const QString& name) const
{
    return query_.isNull(name);
}

int QSqlQueryWrapper::at() const
{
    return query_.at();
}

QString QSqlQueryWrapper::lastQuery() const
{
    return query_.lastQuery();
}

int QSqlQueryWrapper::numRowsAffected() const
{
    return query_.numRowsAffected();
}

QSqlError QSqlQueryWrapper::lastError() const
{
    return query_.lastError();
}

bool QSqlQueryWrapper::isSelect() const
{
    return query_.isSelect();
}

// QSqlQuery returns -1 when the driver cannot report a row count or the statement is not a select,
// so callers count rows with next() instead.
int QSqlQueryWrapper::size() const
{
    return query_.size();
}

const QSqlDriver* QSqlQueryWrapper::driver() const
{
    return query_.driver();
}

const QSqlResult* QSqlQueryWrapper::result() const
{
    return query_.result();
}

bool QSqlQueryWrapper::isForwardOnly() const
{
    return query_.isForwardOnly();
}

QSqlRecord QSqlQueryWrapper::record() const
{
    return query_.record();
}

// Has an effect only before exec, as QSqlQuery documents for forward-only mode.
void QSqlQueryWrapper::setForwardOnly(bool forward)
{
    query_.setForwardOnly(forward);
}

bool QSqlQueryWrapper::exec(const QString& query)
{
    return query_.exec(query);
}

QVariant QSqlQueryWrapper::value(int index) const
{
    return query_.value(index);
}

QVariant QSqlQueryWrapper::value(const QString& name) const
{
    return query_.value(name);
}

// Like forward-only mode, the precision policy applies to the next exec, not to rows already
// fetched.
void QSqlQueryWrapper::setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy precisionPolicy)
{
    query_.setNumericalPrecisionPolicy(precisionPolicy);
}

QSql::NumericalPrecisionPolicy QSqlQueryWrapper::numericalPrecisionPolicy() const
{
    return query_.numericalPrecisionPolicy();
}

// Unlike QSqlQuery, relative has no default here, so every caller states whether index is absolute
// or relative.
bool QSqlQueryWrapper::seek(int index, bool relative)
{
    return query_.seek(index, relative);
}

bool QSqlQueryWrapper::next()
{
    return query_.next();
}

bool QSqlQueryWrapper::previous()
{
    return query_.previous();
}

bool QSqlQueryWrapper::first()
{
    return query_.first();
}

bool QSqlQueryWrapper::last()
{
    return query_.last();
}

bool QSqlQueryWrapper::exec()
{
    return query_.exec();
}

bool QSqlQueryWrapper::execBatch(QSqlQuery::BatchExecutionMode mode)
{
    return query_.execBatch(mode);
}

bool QSqlQueryWrapper::prepare(const QString& query)
{
    return query_.prepare(query);
}

// type is required here, although QSqlQuery defaults it to QSql::In.
void QSqlQueryWrapper::bindValue(const QString& placeholder, const QVariant& val, QSql::ParamType type)
{
    query_.bindValue(placeholder, val, type);
}

void QSqlQueryWrapper::bindValue(int pos, const QVariant& val, QSql::ParamType type)
{
    query_.bindValue(pos, val, type);
}

void QSqlQueryWrapper::addBindValue(const QVariant& val)
{
    query_.addBindValue(val);
}

void QSqlQueryWrapper::addBindValue(const QVariant& val, QSql::ParamType type)
{
    query_.addBindValue(val, type);
}

QVariant QSqlQueryWrapper::boundValue(const QString& placeholder) const
{
    return query_.boundValue(placeholder);
}

QVariant QSqlQueryWrapper::boundValue(int pos) const
{
    return query_.boundValue(pos);
}

QMap<QString, QVariant> QSqlQueryWrapper::boundValues() const
{
    return query_.boundValues();
}

QString QSqlQueryWrapper::executedQuery() const
{
    return query_.executedQuery();
}

QVariant QSqlQueryWrapper::lastInsertId() const
{
    return query_.lastInsertId();
}

// Releases the active result set but keeps the bound values, so the prepared query can run again.
void QSqlQueryWrapper::finish()
{
    query_.finish();
}

// Moves to the next result set when the driver supports several; otherwise it returns false.
bool QSqlQueryWrapper::nextResult()
{
    return query_.nextResult();
}

} // namespace quorin::base::connection::databaseconnection
