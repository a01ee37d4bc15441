/*
 * Prints a plain-text report of what the DatabaseConnection facade returns: chambers, recordings,
 * the latest values of one recording, users, alarms and log entries. Each section is written to
 * the shared text stream. printAll calls the sections in that fixed order. Each list section
 * prints a count, at most linesPerList_ rows, then a "... and N more" line from printMore. The
 * facade and the stream are held by reference, so both must outlive the report.
 */
#include "ApplicationReport.h"

#include <algorithm>

using quorin::base::connection::databaseconnection::DatabaseConnection;
using namespace quorin::domain::types;

namespace {

QString protocolName(ChamberProtocol protocol)
{
    // Known protocols get a readable name; any other value falls back to its number, for example
    // "protocol 9".
    switch (protocol) {
    case ChamberProtocol::MODBUS_RTU: return QStringLiteral("Modbus RTU");
    case ChamberProtocol::OPC_UA: return QStringLiteral("OPC UA");
    case ChamberProtocol::MODBUS_TCP: return QStringLiteral("Modbus TCP");
    case ChamberProtocol::HTTP_JSON: return QStringLiteral("HTTP/JSON");
    case ChamberProtocol::SERIAL_ASCII: return QStringLiteral("serial ASCII");
    case ChamberProtocol::MODBUS_RTU_OVER_TCP: return QStringLiteral("Modbus RTU over TCP");
    case ChamberProtocol::MODBUS_ASCII: return QStringLiteral("Modbus ASCII");
    default: return QStringLiteral("protocol %1").arg(static_cast<int>(protocol));
    }
}

QString timeText(const QDateTime& time)
{
    // Invalid times print as "-". Valid times are converted to UTC, so every line of the report
    // uses the same zone whatever zone the value carried.
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC")
                          : QStringLiteral("-");
}

// Values are stored as floats: shown with the signal's decimal places, not the float's noise.
QString valueText(const QVariant& value, int decimalPlaces)
{
    if (value.isNull())
        return QStringLiteral("-");
    // Bool values are checked before the numeric path, which would print them as a number such as
    // 1.00.
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("on") : QStringLiteral("off");
    // Decimal places are clamped to 0..6: -1 prints a whole number and 10 prints six places. For
    // example, 21.4999 with 2 places prints 21.50.
    return QString::number(value.toDouble(), 'f', qBound(0, decimalPlaces, 6));
}

} // namespace

ApplicationReport::ApplicationReport(DatabaseConnection& facade, QTextStream& out) : facade_(facade), out_(out)
{
}

void ApplicationReport::printAll()
{
    printChambers();
    printRecordings();
    printLatestValues();
    printUsers();
    printAlarms();
    printLogEntries();
}

void ApplicationReport::printMore(int shown, int total)
{
    // shown is the cap, not the number of rows printed, so the line appears only when a list was
    // cut: a total of 11 gives "... and 3 more".
    if (total > shown)
        out_ << "    ... and " << total - shown << " more\n";
}

void ApplicationReport::printChambers()
{
    const QList<QSharedPointer<ChamberData>> chambers = facade_.getAllChamberData(true);
    out_ << "  Chambers: " << chambers.size() << "\n";
    // The loop stops at the list size or at linesPerList_, whichever comes first.
    for (int i = 0; i < chambers.size() && i < linesPerList_; ++i) {
        const ChamberData& chamber = *chambers.at(i);
        out_ << "    " << chamber.getId().getId() << "  " << chamber.getName() << ", "
             << protocolName(chamber.getProtocol()) << ", " << chamber.getAddress().toString();
        const RoomPosition position = chamber.getRoomPosition();
        // A room id of 0 or below means no room, and the position is left out.
        if (position.getRoomId().getId() > 0)
            out_ << ", room " << position.getRoomId().getId() << " at (" << position.getPosition().x() << ", "
                 << position.getPosition().y() << ")";
        out_ << "\n";
    }
    printMore(linesPerList_, chambers.size());
}

void ApplicationReport::printRecordings()
{
    const QList<QSharedPointer<RecordingData>> recordings = facade_.getAllRecordingData();
    out_ << "  Recordings: " << recordings.size() << "\n";
    for (int i = 0; i < recordings.size() && i < linesPerList_; ++i) {
        const RecordingData& recording = *recordings.at(i);
        // The record-set count comes from a separate facade call for each printed recording, not
        // from the recording data.
        out_ << "    " << recording.getId().getId() << "  " << recording.getName() << " on chamber "
             << recording.getChamberId().getId() << ": " << facade_.getRecordsetLenght(recording.getId())
             << " record sets, "
             << recording.getRecordedSignals().size() << " signals" << (recording.isActive() ? ", running" : "")
             << "\n";
    }
    printMore(linesPerList_, recordings.size());
}

void ApplicationReport::printLatestValues(const RecordingId& recording)
{
    RecordingId shown = recording;
    // An id of 0 or below, which the default argument gives, selects the recording with the most
    // record sets. max_element keeps the first of equal counts. With no recordings the section
    // prints nothing at all.
    if (shown.getId() <= 0) {
        const QList<QSharedPointer<RecordingData>> recordings = facade_.getAllRecordingData();
        const auto largest = std::max_element(recordings.cbegin(), recordings.cend(), [](const auto& a, const auto& b) {
            return a->getNumberOfRecordsets() < b->getNumberOfRecordsets();
        });
        if (largest == recordings.cend())
            return;
        shown = (*largest)->getId();
    }
    // Only the newest record set is requested.
    const QList<Recordset> latest = facade_.getLatestNRecordsets(shown, 1, QDateTime());
    if (latest.isEmpty()) {
        out_ << "  Recording " << shown.getId() << " holds no record set\n";
        return;
    }
    // Signals are indexed by id so that each value finds its name and decimal places. A value
    // whose signal is absent gets a default-constructed ChamberSignal from QMap::value.
    QMap<SignalId, ChamberSignal> signalsById;
    for (const ChamberSignal& signal : facade_.getRecordingSignals(shown))
        signalsById.insert(signal.getId(), signal);
    const Recordset& recordset = latest.first();
    out_ << "  Latest values of recording " << shown.getId() << " (record set " << recordset.getId().getId() << ", "
         << timeText(recordset.getRecordTime()) << "):\n";
    for (const SignalValuePair& pair : recordset.getValues()) {
        const ChamberSignal signal = signalsById.value(pair.getSignalId());
        // The name is padded to 24 characters, left-aligned. The field width is then reset to 0,
        // so the value and the unit are not padded too.
        out_ << "    " << qSetFieldWidth(24) << Qt::left << signal.getName() << qSetFieldWidth(0)
             << valueText(pair.getValue().getValue(), signal.getDecimalPlaces()) << " "
             << Unit::toString(pair.getUnitId()) << "\n";
    }
}

// Login, names and level only: hashes, salts and answers stay in the database.
void ApplicationReport::printUsers()
{
    const QList<QSharedPointer<UserData>> users = facade_.getAllUserData();
    out_ << "  Users: " << users.size() << "\n";
    for (int i = 0; i < users.size() && i < linesPerList_; ++i) {
        const UserData& user = *users.at(i);
        out_ << "    " << user.getLoginName() << " (" << user.getFirstName() << " " << user.getLastName() << "), "
             << user.getUserLevelName() << (user.isBanned() ? ", banned" : "") << "\n";
    }
    printMore(linesPerList_, users.size());
}

void ApplicationReport::printAlarms()
{
    const QList<Alarm> alarms = facade_.getAllAlarms();
    out_ << "  Alarms: " << alarms.size() << "\n";
    // Alarms are printed in the order getAllAlarms returns them, and only the first eight appear.
    for (int i = 0; i < alarms.size() && i < linesPerList_; ++i) {
        const Alarm& alarm = alarms.at(i);
        out_ << "    " << timeText(alarm.getTimestamp()) << "  " << alarm.getName() << " on "
             << alarm.getChamberName() << (alarm.isActive() ? ", active" : "") << "\n";
    }
    printMore(linesPerList_, alarms.size());
}

void ApplicationReport::printLogEntries()
{
    // The entries are fetched with a default-constructed TimeSpan and NO_USER_LEVEL; which entries
    // that selects is left to the facade.
    const QList<ProtocolEntry> entries = facade_.getProtocolEntries(TimeSpan(), UserLevel::NO_USER_LEVEL);
    out_ << "  Log entries: " << entries.size() << "\n";
    for (int i = 0; i < entries.size() && i < linesPerList_; ++i) {
        const ProtocolEntry& entry = entries.at(i);
        out_ << "    " << timeText(entry.getCreationTime()) << "  " << entry.getDescription();
        // The user name is printed only when it is set, so entries without a user show no empty
        // parentheses.
        if (!entry.getUserName().isEmpty())
            out_ << " (" << entry.getUserName() << ")";
        out_ << "\n";
    }
    printMore(linesPerList_, entries.size());
}
