#pragma once

#include "Domain/Api/ISqlQuery.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace quorin::base::connection::databaseconnection {

// A statement given as a whole text without bind values: a table text of the schema, a pragma.
class FixedSqlStatement : public domain::api::ISqlQuery
{
public:
    explicit FixedSqlStatement(const QString& text);

    const QString& getPreparedQueryString() const override;
    const QList<QVariant>& getBindValues() const override;

private:
    QString text_;
    QList<QVariant> bindValues_;
};

} // namespace quorin::base::connection::databaseconnection
