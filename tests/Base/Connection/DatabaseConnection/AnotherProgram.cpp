// Another program on the same database, for the tests: it holds a read or a write transaction
// until its standard input closes, or writes through the layer without end and prints every write
// it was told is committed, until it is killed.
//
//   AnotherProgram hold-read|hold-write <database> <key>
//   AnotherProgram workload <database> <configuration> <key> <first number>

#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "Domain/Types/RecordingData.h"

#include <QColor>
#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

using namespace quorin::base::connection::databaseconnection;
using namespace quorin::domain::types;

namespace {

void say(const QString& line)
{
    // Flushes after every line so that a process reading the pipe sees each line at once; workload
    // only ends when killed, so buffered lines could otherwise stay unseen.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int hold(const QString& mode, const QString& database, const QString& key)
{
    SqliteConnection connection(QStringLiteral("held"), nullptr);
    if (!connection.openDatabase(database, {}, {}, key))
        return 1;
    QSqlQuery query(connection.getDatabase());
    // For hold-read, a plain BEGIN takes no lock until the first read, so the SELECT must be
    // stepped with next() to hold a read lock; any other hold- mode takes the write lock at once
    // with BEGIN IMMEDIATE.
    const bool held = mode == QLatin1String("hold-read")
        ? query.exec(QStringLiteral("BEGIN")) && query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next()
        : query.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The printed word tells the parent that the lock is in place, or that it could not be taken.
    say(held ? QStringLiteral("holding") : QStringLiteral("failed"));
    // Blocks reading standard input until end of file; the transaction stays open for that whole
    // time.
    while (std::getchar() != EOF) {
    }
    // Exit code 0 only when the lock was taken.
    return held ? 0 : 1;
}

RecordingData recording(const QString& name)
{
    // Three signals, ids 1 to 3, go on every recording; its end lies one hour after its start.
    QMap<int, ChamberSignal> recorded;
    for (const int id : {1, 2, 3})
        recorded.insert(id, ChamberSignal(SignalId(id), QStringLiteral("Signal %1").arg(id), Unit::DEGREE_CELSIUS,
                                          QColor(Qt::red), 1, UserLevel::BASIC, 0.0f, 100.0f, 0, SignalType(), {}, false,
                                          false, {}, {}, {}, {}));
    const QDateTime start = QDateTime::currentDateTimeUtc();
    return RecordingData(RecordingId(), name, ChamberId(1), UserId(1), 10, start, start.addSecs(3600), true, false,
                         QString(), QString(), 0, recorded, {}, true, 0);
}

// Three kinds of write in turn: one row, a recording across three tables, a change of a row.
int workload(const QString& database, const QString& configurationPath, const QString& key, int first)
{
    SqliteConnection main(QStringLiteral("main"), nullptr);
    SqliteConnection configuration(QStringLiteral("configuration"), nullptr);
    DatabaseConnection facade(false, nullptr);
    // Short-circuited: both files are opened before the facade gets them, and initialize runs only
    // after setDependencies succeeds; any failure prints failed.
    if (!main.openDatabase(database, {}, {}, key) || !configuration.openDatabase(configurationPath, {}, {}, key)
        || !facade.setDependencies(&main, &configuration) || !facade.initialize()) {
        say(QStringLiteral("failed"));
        return 1;
    }
    say(QStringLiteral("ready"));
    for (int i = first;; ++i) {
        const QString name = QStringLiteral("w%1").arg(i);
        switch (i % 3) {
        case 0:
            // Only writes the facade reports committed are printed; a failed one is skipped
            // silently.
            if (facade.addMailAddressToRecipients(name + QStringLiteral("@example.org")))
                say(QStringLiteral("committed mail ") + name + QStringLiteral("@example.org"));
            break;
        case 1: {
            RecordingData added = recording(name);
            if (facade.addRecording(added))
                say(QStringLiteral("committed recording ") + name);
            break;
        }
        default:
            if (facade.setChamberProperty(ChamberId(1), ChamberProperty::CHAMBER_NAME, name))
                say(QStringLiteral("committed chamber ") + name);
            break;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The driver is registered before any connection is opened in either mode.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    // hold needs exactly program, mode, database and key; a missing mode reads as empty text and
    // falls to the usage line.
    if (mode.startsWith(QLatin1String("hold-")) && arguments.size() == 4)
        return hold(mode, arguments.at(2), arguments.at(3));
    if (mode == QLatin1String("workload") && arguments.size() == 6)
        return workload(arguments.at(2), arguments.at(3), arguments.at(4), arguments.at(5).toInt());
    say(QStringLiteral("usage: AnotherProgram hold-read|hold-write <database> <key> | "
                       "workload <database> <configuration> <key> <first number>"));
    // 2 marks a usage error, apart from 1 for a failed open or lock.
    return 2;
}
