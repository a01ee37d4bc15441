// The floor for a conversion: SQLCipher copying the record sets of a product database into a new
// encrypted file by itself, in one transaction, and indexing them as the current schema does
// (after the copy, SQLite's own fastest order). With a third path, the floor of a conversion in
// place: the product database is first copied there byte for byte, as its backup is. Prints the
// seconds it took.

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdio>

using namespace quorin::base::connection::databaseconnection;

namespace {

bool exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s\n", message);
    sqlite3_free(message);
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: RecordSetCopyFloor <product database> <new file> [<copy of the product database>]\n");
        return 1;
    }
    const QString key = SqlQuery::quoteStringLiteral(databasePassphrase());
    QElapsedTimer timer;
    timer.start();
    if (argc == 4 && !QFile::copy(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "could not copy the product database\n");
        return 1;
    }
    sqlite3* target = nullptr;
    sqlite3_open(argv[2], &target);
    bool copied = exec(target, QStringLiteral("PRAGMA key = %1").arg(key))
                        && exec(target, QStringLiteral("PRAGMA journal_mode = MEMORY"))
                        && exec(target, QStringLiteral("ATTACH DATABASE %1 AS source KEY %2")
                                            .arg(SqlQuery::quoteStringLiteral(QString::fromLocal8Bit(argv[1])), key))
                        && exec(target, QStringLiteral("BEGIN"))
                        && exec(target, QStringLiteral("CREATE TABLE main.record_set AS SELECT * FROM source.record_set WHERE 0"))
                        && exec(target, QStringLiteral("INSERT INTO main.record_set SELECT * FROM source.record_set"));
    // The indexes the converter writes for the record sets.
    for (const SchemaCatalogue::Index& index : SchemaCatalogue::indexes()) {
        if (index.table == QLatin1String("record_set"))
            copied = copied && exec(target, index.createStatement);
    }
    copied = copied && exec(target, QStringLiteral("COMMIT"));
    sqlite3_close(target);
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e9);
    return copied ? 0 : 1;
}
