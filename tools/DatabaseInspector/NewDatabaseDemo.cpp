/*
 * Builds a small sample dataset through the database connection and checks it by reading it back.
 * run() stores a chamber of the first configured chamber type, then a recording over that
 * chamber's signals, then a fixed number of record sets, and finally prints what was stored with
 * ApplicationReport and compares the stored record set count. The chamber's and the recording's
 * ids are read only after each is stored, so the steps must run in this order. The first failing
 * step stops the run and is reported through fail() on the error stream.
 */
#include "NewDatabaseDemo.h"

#include "ApplicationReport.h"

using quorin::base::connection::databaseconnection::DatabaseConnection;
using namespace quorin::domain::types;

NewDatabaseDemo::NewDatabaseDemo(DatabaseConnection& facade, QTextStream& out, QTextStream& errors)
    : facade_(facade), out_(out), errors_(errors)
{
}

// Writes the step name to the error stream and returns false, so a caller can end with `return
// fail(...)` directly.
bool NewDatabaseDemo::fail(const QString& step)
{
    errors_ << "failed: " << step << "\n";
    return false;
}

bool NewDatabaseDemo::run()
{
    // 1. A chamber of the first type the configuration offers.
    const QList<ChamberTypeData> types = facade_.getAllChamberTypeData(false);
    if (types.isEmpty())
        return fail(QStringLiteral("the configuration database offers no chamber type"));
    ChamberData chamber;
    chamber.setName(QStringLiteral("New chamber"));
    chamber.setTypeId(types.first().getId());
    chamber.setAddress(QHostAddress(QStringLiteral("192.168.10.50")));
    chamber.setProtocol(ChamberProtocol::MODBUS_TCP);
    if (!facade_.addChamber(chamber))
        return fail(QStringLiteral("storing the chamber"));

    // 2. A recording of the type's signals, with a few record sets a minute apart.
    const QMap<int, ChamberSignal> signalMap = facade_.getChamberSignals(chamber.getId());
    // The start lies recordsetCount_ minutes back, so the last record set, at start plus
    // (recordsetCount_ - 1) minutes, falls just before now. With 5 sets the times run from now-300
    // s to now-60 s.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * recordsetCount_);
    RecordingData recording(RecordingId(), QStringLiteral("First recording"), chamber.getId(), UserId(), 60, start,
                            QDateTime(), true, false, QString(), QString(), 0, signalMap, {}, true, 0);
    if (!facade_.addRecording(recording))
        return fail(QStringLiteral("storing the recording"));
    for (int n = 0; n < recordsetCount_; ++n) {
        QList<SignalValuePair> values;
        // Digital signals alternate true and false with the set index. Analog ones get 20 plus the
        // signal id plus half a unit per set, so signal id 3 at n = 2 gives 24.0.
        for (const ChamberSignal& signal : signalMap)
            values.append(SignalValuePair(signal, signal.isDigitalSignal() ? QVariant(n % 2 == 0)
                                                                          : QVariant(20.0 + signal.getId().getId() + 0.5 * n)));
        Recordset recordset(RecordsetId(), recording.getId(), start.addSecs(60 * n), values, false, {},
                            RecordsetAlarm::NO_ALARM, QString(), ChamberOperationMode::UNKNOWN_MODE);
        if (!facade_.addRecordset(recordset))
            return fail(QStringLiteral("storing record set %1").arg(n + 1));
    }

    // 3. Read back as the application lists them.
    ApplicationReport report(facade_, out_);
    report.printChambers();
    report.printRecordings();
    report.printLatestValues(recording.getId());
    // A mismatch means the record sets were not all stored or could not all be read back.
    if (facade_.getRecordsetLenght(recording.getId()) != recordsetCount_)
        return fail(QStringLiteral("reading the record sets back"));
    return true;
}
