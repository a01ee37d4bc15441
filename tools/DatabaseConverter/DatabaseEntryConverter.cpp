/*
 * Base table converter: rows pass through unchanged, the CREATE TABLE text is the one given at
 * construction or the old table's text when that is empty, and the old column names are only
 * stored.
 */
#include "DatabaseEntryConverter.h"

DatabaseEntryConverter::DatabaseEntryConverter(const QString& createStatement) : createStatement_(createStatement) {}

DatabaseEntryConverter::~DatabaseEntryConverter() = default;

QList<QVariant> DatabaseEntryConverter::convert(const QList<QVariant>& row)
{
    return row;
}

QString DatabaseEntryConverter::convert(const QString& oldCreateStatement)
{
    return createStatement_.isEmpty() ? oldCreateStatement : createStatement_;
}

void DatabaseEntryConverter::setOldColumnNames(const QStringList& names)
{
    oldColumnNames_ = names;
}
