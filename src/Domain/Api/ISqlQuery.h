#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quorin::domain::api {

// A statement text and the values for its `?` placeholders, in placeholder order.
class ISqlQuery
{
public:
    virtual ~ISqlQuery() = default;
    virtual const QString& getPreparedQueryString() const = 0;
    virtual const QList<QVariant>& getBindValues() const = 0;
};

} // namespace quorin::domain::api
