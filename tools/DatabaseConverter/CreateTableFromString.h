/*
 * Wraps one fixed SQL text as an ISqlQuery that a connection can run; nothing is ever bound, so
 * the text must carry any values itself.
 */
#pragma once

#include "Domain/Api/ISqlQuery.h"

// A fixed statement text without bind values.
class CreateTableFromString : public quorin::domain::api::ISqlQuery
{
public:
    explicit CreateTableFromString(const QString& text);
    ~CreateTableFromString() override;

    const QString& getPreparedQueryString() const override;
    const QList<QVariant>& getBindValues() const override;

private:
    QString text_;
    QList<QVariant> bindValues_;
};
