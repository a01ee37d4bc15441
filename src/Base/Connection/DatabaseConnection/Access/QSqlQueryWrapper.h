/*
 * Declares the QSqlQuery wrapper: three constructors matching QSqlQuery's, a virtual destructor,
 * and virtual methods with QSqlQuery's signatures and const-ness. Because every method is virtual,
 * a derived class can replace any single call while the rest keep reaching the private query_.
 */
#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

// Owns one QSqlQuery and forwards to it unchanged; virtual so that another statement
// implementation can stand in for it.
class QSqlQueryWrapper
{
public:
    explicit QSqlQueryWrapper(QSqlDatabase db);
    QSqlQueryWrapper(const QString& query, QSqlDatabase db);
    explicit QSqlQueryWrapper(QSqlResult* result);
    // Virtual, so deleting a derived wrapper through a base pointer runs the derived destructor.
    virtual ~QSqlQueryWrapper();

    virtual bool isValid() const;
    virtual bool isActive() const;
    virtual bool isNull(int field) const;
    virtual bool isNull(const QString& name) const;
    virtual int at() const;
    virtual QString lastQuery() const;
    virtual int numRowsAffected() const;
    virtual QSqlError lastError() const;
    virtual bool isSelect() const;
    virtual int size() const;
    virtual const QSqlDriver* driver() const;
    virtual const QSqlResult* result() const;
    virtual bool isForwardOnly() const;
    virtual QSqlRecord record() const;
    virtual void setForwardOnly(bool forward);
    // Runs the given text at once, while exec() without text runs what prepare set up, with its
    // bound values.
    virtual bool exec(const QString& query);
    virtual QVariant value(int index) const;
    virtual QVariant value(const QString& name) const;
    virtual void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy precisionPolicy);
    virtual QSql::NumericalPrecisionPolicy numericalPrecisionPolicy() const;
    // Both arguments are required, unlike QSqlQuery's seek, where relative defaults to false.
    virtual bool seek(int index, bool relative);
    virtual bool next();
    virtual bool previous();
    virtual bool first();
    virtual bool last();
    virtual bool exec();
    virtual bool execBatch(QSqlQuery::BatchExecutionMode mode);
    virtual bool prepare(const QString& query);
    virtual void bindValue(const QString& placeholder, const QVariant& val, QSql::ParamType type);
    virtual void bindValue(int pos, const QVariant& val, QSql::ParamType type);
    virtual void addBindValue(const QVariant& val);
    virtual void addBindValue(const QVariant& val, QSql::ParamType type);
    virtual QVariant boundValue(const QString& placeholder) const;
    virtual QVariant boundValue(int pos) const;
    virtual QMap<QString, QVariant> boundValues() const;
    virtual QString executedQuery() const;
    virtual QVariant lastInsertId() const;
    virtual void finish();
    virtual bool nextResult();

private:
    // Built by the constructor and destroyed with the wrapper; derived classes cannot reach it
    // directly and go through the forwarding methods.
    QSqlQuery query_;
};

} // namespace quorin::base::connection::databaseconnection
