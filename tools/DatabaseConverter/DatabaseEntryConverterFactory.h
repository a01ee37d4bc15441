#pragma once

#include "DatabaseEntryConverter.h"
#include "InsertDefaultData.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// Which CREATE TABLE text and which row converter a table of a given old schema version gets.
class DatabaseEntryConverterFactory
{
public:
    // Never null; owned by the factory.
    static DatabaseEntryConverter* converter(int version, const QString& table);
    static DatabaseEntryConverter* converter(int version, const QString& table, const QStringList& columns);
    // Never null; a new object for the caller.
    static std::unique_ptr<InsertDefaultData> dataConverter(int version, const QString& table, const QStringList& columns);
    // The class dataConverter() would make, by name.
    static QString dataConverterName(int version, const QString& table);

private:
    static const QMap<int, QMap<QString, DatabaseEntryConverter*>> mapper_;
    static DatabaseEntryConverter defaultConverter_;
};
