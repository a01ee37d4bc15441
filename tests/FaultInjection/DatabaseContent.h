#pragma once

// The whole content of a database as text, table by table and row by row, so that the state after
// a faulted write can be compared with the states before and after it.

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"

#include <QStringList>

namespace quorin::tests {

inline QString databaseContent(base::connection::databaseconnection::SqliteConnection& connection)
{
    using base::connection::databaseconnection::FixedSqlStatement;
    QStringList text;
    const QVariantList tables = connection.fetchSingleColumn(
        FixedSqlStatement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
    for (const QVariant& table : tables) {
        text.append(table.toString());
        const QString quoted = QString(table.toString()).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        for (const QList<QVariant>& row :
             connection.fetch(FixedSqlStatement(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted)))) {
            QStringList values;
            for (const QVariant& value : row)
                values.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
            text.append(values.join(QLatin1Char('|')));
        }
    }
    return text.join(QLatin1Char('\n'));
}

} // namespace quorin::tests
