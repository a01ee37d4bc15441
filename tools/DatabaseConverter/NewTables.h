#pragma once

#include <QList>
#include <QString>

// Tables newer schema versions brought, which a conversion adds to an older database.
struct NewTable
{
    // The last old schema version that lacks the table.
    int newestVersionWithout;
    QString createStatement;
};

const QList<NewTable>& newTables();
// The name a fixed CREATE TABLE text gives its table.
QString createdTableName(const QString& createStatement);
// The tables a database of `version` gains, in the order they are created.
QList<NewTable> tablesAddedTo(int version);
