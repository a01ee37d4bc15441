// ApplicationOpenBenchmark <database> <config>: how long the application waits on a converted
// file, through the facade: opening it with initialize(), and reading its largest recording in
// full. Each against a reference of the same run: the bare opening of the two connections, and
// SQLite reading the same rows by itself.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

double milliseconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

QString figure(double ms)
{
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = application.arguments();
    // Exactly two arguments are needed, a database and a configuration file, and both must exist;
    // arguments.at(0) is the program's own path.
    if (arguments.size() != 3 || !QFileInfo(arguments.at(1)).isFile() || !QFileInfo(arguments.at(2)).isFile()) {
        out << "usage: ApplicationOpenBenchmark <database> <config>\n";
        return 1;
    }
    // Registered before any connection is created, so the driver is in place when the two files
    // are opened.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    int errors = 0;

    // 1. Open plus initialize(), against opening the two connections alone.
    QElapsedTimer timer;
    timer.start();
    SqliteConnection main(QStringLiteral("bench_main"), nullptr);
    SqliteConnection configuration(QStringLiteral("bench_config"), nullptr);
    if (!main.openDatabase(arguments.at(1), {}, {}, databasePassphrase())
        || !configuration.openDatabase(arguments.at(2), {}, {}, databasePassphrase())) {
        out << "the databases could not be opened\n";
        return 1;
    }
    // The timer keeps running here, so the next reading covers opening and initialize() together,
    // and the ratio compares that whole with opening alone.
    const double openOnly = milliseconds(timer);
    DatabaseConnection facade(false, nullptr);
    // Every error the facade emits during the run is counted, and any count above zero fails the
    // run at the end even if every call returned success.
    QObject::connect(&facade, &DatabaseConnection::error, [&errors] { ++errors; });
    if (!facade.setDependencies(&main, &configuration) || !facade.initialize()) {
        out << "the layer could not initialise on the database\n";
        return 1;
    }
    const double openAndInitialize = milliseconds(timer);
    // std::max keeps the divisor at 0.001 ms or more, so a near-zero opening time gives a large
    // ratio instead of a division by zero.
    out << "open plus initialize(): " << figure(openAndInitialize) << " (opening the connections alone: "
        << figure(openOnly) << ", ratio " << QString::number(openAndInitialize / std::max(openOnly, 0.001), 'f', 2)
        << ")\n";

    // 2. The largest recording read in full, against SQLite reading its rows by itself.
    const QList<QSharedPointer<RecordingData>> recordings = facade.getAllRecordingData();
    RecordingId largest;
    // Starting at -1 lets the first recording be taken even with zero record sets; the strict
    // comparison keeps the earlier recording on ties, and the check below rejects a largest count
    // under 1.
    long long largestCount = -1;
    for (const QSharedPointer<RecordingData>& recording : recordings) {
        const long long count = facade.getRecordsetLenght(recording->getId());
        if (count > largestCount) {
            largest = recording->getId();
            largestCount = count;
        }
    }
    if (largestCount < 1) {
        out << "no recording holds record sets\n";
        return 1;
    }
    timer.restart();
    // The facade is asked for all largestCount record sets from offset 0, and only this call is
    // timed.
    const QList<Recordset> recordsets = facade.getRecordsets(largest, 0, largestCount, 0);
    const double facadeRead = milliseconds(timer);
    timer.restart();
    // The reference: a plain SELECT * on the record set table for the same recording id, sent
    // through the main connection with the facade bypassed.
    const QList<QList<QVariant>> rows = main.fetch(SqlQuery()
                                                       .selectColumn(QStringLiteral("*"))
                                                       .fromTable(DatabaseConnection::lookupRecordsetTableName())
                                                       .whereColumn(DatabaseConnection::lookupRecordsetColumnName(
                                                           RecordsetProperty::RECORDING_ID))
                                                       .equals(largest.getId()));
    const double plainRead = milliseconds(timer);
    out << "reading the largest recording (" << largest.getId() << ", " << recordsets.size() << " of "
        << largestCount << " record sets) in full: " << figure(facadeRead) << " (SQLite reading its "
        << rows.size() << " rows alone: " << figure(plainRead) << ", ratio "
        << QString::number(facadeRead / std::max(plainRead, 0.001), 'f', 2) << ")\n";
    // Only the facade's read is checked against the reported count; the row count of the plain
    // read is printed, not compared.
    if (recordsets.size() != largestCount || errors > 0) {
        out << "the read was incomplete or the layer reported errors\n";
        return 1;
    }
    return 0;
}
