/*
 * FixtureDatabase owns a temporary directory and a connection whose name is distinct for each
 * instance. open() must come before createTable() or insert(), since both use the connection that
 * open() sets up on fixture.db inside that directory.
 */
#pragma once

// A small encrypted database of its own in a temporary directory, for the converters that read
// other tables before the first row.

#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "CreateTableFromString.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace rowconvertertest {

using quorin::base::connection::databaseconnection::SqliteConnection;
using quorin::base::connection::databaseconnection::SqlQuery;

class FixtureDatabase
{
public:
    // Each instance takes the next name from the shared counter, so the first fixture is
    // converter_fixture_1, the second converter_fixture_2, and so on.
    FixtureDatabase() : connection_(nextConnectionName(), nullptr) {}

    bool open() { return connection_.openDatabase(dir_.filePath(QStringLiteral("fixture.db")), {}, {}, key()); }
    bool createTable(const QString& createStatement)
    {
        return connection_.execute(CreateTableFromString(createStatement)).success;
    }
    bool insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
    {
        // Rows are inserted one at a time, and the first failure returns false. Rows inserted
        // before the failing one stay in the table. An empty list returns true without touching
        // the database.
        for (const QVariantList& row : rows) {
            if (!connection_.execute(SqlQuery().insertTable(table).columns(columns).values(row, true)).success)
                return false;
        }
        return true;
    }
    SqliteConnection& connection() { return connection_; }

private:
    static QString key() { return QStringLiteral("fixture-key-41c9"); }
    static QString nextConnectionName()
    {
        // A function-local static shared by every instance. It is never reset, so names are not
        // reused within one test run.
        static int counter = 0;
        return QStringLiteral("converter_fixture_%1").arg(++counter);
    }

    // dir_ is declared before connection_, so it is built first and destroyed last. This means the
    // connection is torn down before the temporary directory and its database file are removed.
    QTemporaryDir dir_;
    SqliteConnection connection_;
};

} // namespace rowconvertertest
