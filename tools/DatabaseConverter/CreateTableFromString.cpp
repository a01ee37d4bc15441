/*
 * Returns the statement text given at construction and an always empty bind list, so the text runs
 * exactly as written.
 */
#include "CreateTableFromString.h"

CreateTableFromString::CreateTableFromString(const QString& text) : text_(text) {}

CreateTableFromString::~CreateTableFromString() = default;

const QString& CreateTableFromString::getPreparedQueryString() const
{
    return text_;
}

const QList<QVariant>& CreateTableFromString::getBindValues() const
{
    return bindValues_;
}
