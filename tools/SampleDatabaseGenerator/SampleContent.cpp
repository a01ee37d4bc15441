/*
 * Builds the fixed rows of both sample databases, keyed by table name. productRows answers the
 * tables that depend on the plan or the schema version with member builders, and looks up every
 * other table in a static map of row functions; configurationRows and oddNamesRows need no state.
 * Each builder returns a fresh list of full newest-layout rows, so a table can be asked for again.
 * Recording times, record-set counts and signal widths all come from the shared RecordingPlan,
 * which keeps these rows consistent with the record sets generated from the same plan.
 */
#include "SampleContent.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"

#include <QCryptographicHash>
#include <QHash>

using quorin::base::connection::databaseconnection::databaseVersionInfoString;

namespace {

using Rows = QList<QVariantList>;

// One shared invalid QVariant marks every NULL column in the rows below.
const QVariant null;
// Base instant for users, alarms, log entries and tolerance ranges; every timestamp below is an
// offset from it.
const QDateTime firstDay(QDate(2021, 2, 1), QTime(7, 30), Qt::UTC);

// SHA-512 over UTF-8 gives fixed 64-byte values, so the same text always yields the same hash in
// every generated file.
QByteArray digest(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512);
}

// How each chamber is connected, in the layer's numbering (protocols 1 Modbus RTU, 2 OPC UA,
// 3 Modbus TCP, 5 serial ASCII; converters 1 serial to Ethernet, 2 USB to serial). Chambers 1
// and 2 are Modbus RTU behind a serial-to-Ethernet converter, reached at its address, although
// their types speak Modbus TCP; 3 and 4 are of such types, on a serial line without a converter
// (-1, NULL); 5 and 6 sit on a USB-to-serial converter and their types lack Modbus TCP; 7 speaks
// Modbus TCP directly, over IPv6; 8 speaks OPC UA.
struct ChamberConnection
{
    int type;
    int protocol;
    // A QVariant, so the converter column can hold an id, -1 or NULL, and the rows keep these
    // three apart.
    QVariant converter;
    // Network chambers get addresses and serial ones get serial settings; see the row built in
    // chamberRows.
    bool network;
};

constexpr int modbusRtu = 1;
constexpr int modbusTcp = 3;
// Both -1 and NULL appear in the converter column, for chambers 3 and 4 respectively.
constexpr int noConverter = -1;
// Files after this version were written by an application that had already moved chambers
// like 1 and 2 to Modbus TCP; the conversion does it for the older ones.
constexpr int lastVersionWithConverterChambers = 10;

bool speaksModbus(int protocol)
{
    // Decides whether a chamber row gets 1 or NULL in the value after the MAC address.
    return protocol == modbusRtu || protocol == modbusTcp;
}

Rows chamberRows(int schemaVersion)
{
    // Indexed by chamber id minus one; the array size is chamberCount, so a changed count needs a
    // matching list.
    const ChamberConnection connections[SampleContent::chamberCount] = {
        {2, modbusRtu, 1, true}, {5, modbusRtu, 1, true}, {5, modbusRtu, noConverter, false},
        {2, modbusRtu, null, false}, {1, modbusRtu, 2, false}, {6, 5, 2, false},
        {3, modbusTcp, noConverter, true}, {4, 2, null, true}};
    Rows rows;
    for (int id = 1; id <= SampleContent::chamberCount; ++id) {
        ChamberConnection connection = connections[id - 1];
        // Only chambers 1 and 2 match: 7 already speaks Modbus TCP, 8 speaks OPC UA, and 3 to 6
        // are serial. The change is made to a copy, so the table stays as written for older
        // versions.
        if (schemaVersion > lastVersionWithConverterChambers && connection.network && connection.protocol == modbusRtu) {
            connection.protocol = modbusTcp;
            connection.converter = noConverter;
        }
        // Only the last chamber, 8, is archived; two later values in the row follow from this
        // flag.
        const bool archived = id == SampleContent::chamberCount;
        // A network chamber has an address and no serial settings, a serial one the reverse;
        // converted files keep IPv4 as a number and IPv6 as 16 bytes.
        const bool overIpV6 = id == 7;
        // Each IPv4 chamber gets the base number plus its id, so no two chambers share an address.
        const QVariant ipV4 = connection.network && !overIpV6 ? QVariant(qint64(3232238180) + id) : null;
        const QVariant ipV6 = overIpV6 ? QVariant(QByteArray::fromHex("fe8000000000000002163efffe000007")) : null;
        // The id, as two uppercase hex digits, ends the MAC; chamber 8, for example, gives a value
        // ending in 08.
        const QVariant mac = connection.network
            ? QVariant(QStringLiteral("00163E0000%1").arg(id, 2, 16, QLatin1Char('0')).toUpper())
            : null;
        // Serial values are NULL on network chambers. Chamber 4, for example, gets 6, 0, 19200, 8
        // and 1, and chamber 5 gets 7, 0, 9600, 8 and 1.
        const auto serial = [&connection](const QVariant& value) { return connection.network ? null : value; };
        // Chambers 3 and 6 get 1 in the third value, and the sixth value alternates with id
        // parity. The archived chamber has 1 and 0 where every other chamber has 0 and 1.
        rows.append({id, connection.type, id % 3 == 0 ? 1 : 0, QStringLiteral("QC-2019-%1").arg(id, 4, 10, QLatin1Char('0')),
                     archived ? 1 : 0, id % 2, archived ? 0 : 1, QStringLiteral("Climate chamber %1").arg(id), ipV4,
                     ipV6, mac, speaksModbus(connection.protocol) ? QVariant(1) : null, serial(id + 2), serial(0),
                     serial(id % 2 == 0 ? 19200 : 9600), serial(8), serial(1), connection.protocol, connection.converter});
    }
    return rows;
}

Rows userRows()
{
    // The four arrays hold exactly userCount entries; userCount must not grow past them.
    const char* const logins[] = {"admin", "operator", "guest", "former"};
    const char* const firstNames[] = {"Anna", "Ben", "Clara", "David"};
    const char* const lastNames[] = {"Adler", "Berger", "Claasen", "Dorn"};
    const int securityQuestionFailures[] = {0, 0, 2, 7};
    Rows rows;
    for (int id = 1; id <= SampleContent::userCount; ++id) {
        const QString login = QLatin1String(logins[id - 1]);
        // Users are created one day apart, starting the day after firstDay, and the later
        // timestamp in each row lies 90 days after creation.
        const QDateTime created = firstDay.addDays(id);
        // Hash and salt are derived from the login, so they are reproducible. The value 4 - id
        // runs 3, 2, 1, 0. Only user 4 gets 1 in both flags after its failure count, which is 7.
        rows.append({id, login, login + QStringLiteral("@example.org"), digest(login + QStringLiteral("#password")),
                     digest(login + QStringLiteral("#salt")), created, id == 3 ? 1 : 0, created.addDays(90),
                     4 - id, id == 2 ? 1 : 0, securityQuestionFailures[id - 1], id == 4 ? 1 : 0, id == 4 ? 1 : 0,
                     QLatin1String(firstNames[id - 1]), QLatin1String(lastNames[id - 1])});
    }
    return rows;
}

// Values differ from what an upgrade would put into the columns, so that carried and fixed
// values can be told apart.
Rows globalSettingsRows()
{
    // A single row with id 1; the NULL twelfth value is its only empty column.
    return {{1, 1, 300, 7, 1, 0, QStringLiteral("Report_"), QStringLiteral("D:/Reports/Climate"),
             QStringLiteral("D:/Reports/logo.png"), 2, QStringLiteral("Stability test laboratory"), null, 31,
             QStringLiteral("Confidential"), QStringLiteral("b4se-Pa55"), QStringLiteral("Quick %1"), 60, 1, 1, 1, 90,
             600, QStringLiteral("smtp.example.org"), QStringLiteral("587"), 2, QStringLiteral("climate-lab"),
             QStringLiteral("smtp-secret"), QStringLiteral("climate-lab@example.org"), 120, 1,
             QStringLiteral("02:30:00"), 1, QStringLiteral("D:/Backup"), QStringLiteral("backup-secret"), 1, 5, 5,
             QStringLiteral("192.168.10.20"), 42281, 3, 1, QStringLiteral("192.168.10.21"), 42290, 4, 1}};
}

// Alarm type 2 is a program event; alarm 6 has no type at all.
Rows alarmRows()
{
    // Indexed by id mod 4, so ids 4, 8 and 12 use the first name, Limit alarm.
    const char* const names[] = {"Limit alarm", "Communication alarm", "Program event", "Device alarm"};
    Rows rows;
    for (int id = 1; id <= 12; ++id) {
        const int type = id % 4;
        // Sets how many argument values a row fills: id 2 fills Temperature and 85.0, id 1 fills
        // only Temperature, and id 3 fills neither.
        const int arguments = id % 3;
        // Users cycle 1 to 4 and chambers cycle 1 to 8, and the message names the same chamber as
        // the chamber column. For id 5 this gives a Communication alarm from chamber 5 by user 1,
        // 35 hours after firstDay.
        rows.append({id, firstDay.addSecs(qint64(id) * 7 * 3600), id == 6 ? null : QVariant(type),
                     id % 3 != 0 ? 1 : 0, id % 3, (id - 1) % SampleContent::userCount + 1,
                     QLatin1String(names[type]), QStringLiteral("%1 on %2"), arguments,
                     QStringLiteral("%1 reported by chamber %2").arg(QLatin1String(names[type])).arg((id - 1) % 8 + 1),
                     (id - 1) % SampleContent::chamberCount + 1,
                     arguments >= 1 ? QVariant(QStringLiteral("Temperature")) : null,
                     arguments >= 2 ? QVariant(QStringLiteral("85.0")) : null, null, null, null});
    }
    return rows;
}

Rows programRows()
{
    return {{1, QStringLiteral("Temperature cycle"), 1, QStringLiteral("-40 to 85 degrees, 10 cycles"), 0, 0, 2},
            {2, QStringLiteral("Humidity soak"), 2, QStringLiteral("85 degrees / 85 %rH, 1000 h"), 0, 1, 5},
            {3, QStringLiteral("Long-term storage"), 1, null, 1, 0, null}};
}

Rows roomRows()
{
    return {{1, QStringLiteral("Lab 1"), QStringLiteral("C:/QUORIN4/Rooms/lab1.png"), 1.0},
            {2, QStringLiteral("Lab 2"), null, 0.5}};
}

Rows roomChamberPositionRows()
{
    return {{1, 1, 10.5, 20.0}, {2, 1, 40.0, 20.0}, {3, 2, 12.0, 8.5}, {4, 2, 30.25, 8.5}};
}

Rows logEntryRows()
{
    const char* const events[] = {"User logged in", "Recording started", "Program edited", "Alarm acknowledged",
                                  "User logged out"};
    Rows rows;
    // Entries lie half an hour apart and alternate between users 2 and 1.
    for (int id = 1; id <= 5; ++id)
        rows.append({id, firstDay.addSecs(qint64(id) * 1800), QLatin1String(events[id - 1]), id % 2 + 1, 0, null, null,
                     null, null, null, null, null, null, null, null});
    return rows;
}

// Type 1 is absolute, type 2 relative with both bounds as distances from the set point (2 and 2
// accept 48 to 52 round 50); absolute bounds lie inside the signal's limits.
Rows toleranceRangeRows()
{
    return {{firstDay, 1, 1, 2, 2.0, 2.0}, {firstDay.addDays(1), 1, 1, 2, 1.5, 1.5}, {firstDay, 2, 3, 1, 30.0, 70.0}};
}

Rows visibilityPreferenceRows()
{
    return {{1, 1, 1, 1}, {1, 1, 3, 2}, {2, 3, 1, 1}};
}

Rows userPreferenceRows()
{
    Rows rows;
    for (int id = 1; id <= SampleContent::userCount; ++id)
        rows.append({id, 0, id % 2, 0, 1, 0, 0, 0});
    return rows;
}

Rows subscribedSignalRows()
{
    return {{1, 1}, {1, 3}, {3, 1}};
}

Rows mailRecipientRows()
{
    return {{1, QStringLiteral("lab-lead@example.org")}, {2, QStringLiteral("maintenance@example.org")}};
}

Rows signalDelayRows()
{
    // The second delay leaves its last value NULL.
    return {{1, 1, 30, 60}, {2, 3, 45, null}};
}

Rows securityQuestionRows()
{
    return {{1, 1, digest(QStringLiteral("first pet")), digest(QStringLiteral("salt 1"))},
            {1, 2, digest(QStringLiteral("home town")), digest(QStringLiteral("salt 2"))},
            {2, 1, digest(QStringLiteral("other pet")), digest(QStringLiteral("salt 3"))}};
}

// Built once, on first use. Maps the product tables whose rows depend on neither the plan nor the
// schema version to their builders.
const QHash<QString, Rows (*)()>& fixedProductRows()
{
    static const QHash<QString, Rows (*)()> rows = {
        {QStringLiteral("application_user"), userRows},
        {QStringLiteral("global_settings"), globalSettingsRows},
        {QStringLiteral("application_alarm"), alarmRows},
        {QStringLiteral("program"), programRows},
        {QStringLiteral("room"), roomRows},
        {QStringLiteral("room_chamber_position"), roomChamberPositionRows},
        {QStringLiteral("log_entry"), logEntryRows},
        {QStringLiteral("tolerance_range"), toleranceRangeRows},
        {QStringLiteral("user_has_chamber_signal_visibility_preference"), visibilityPreferenceRows},
        {QStringLiteral("user_preferences"), userPreferenceRows},
        {QStringLiteral("chamber_has_subscribed_signal"), subscribedSignalRows},
        {QStringLiteral("mail_recipient"), mailRecipientRows},
        {QStringLiteral("chamber_has_signal_delay"), signalDelayRows},
        {QStringLiteral("user_has_security_question"), securityQuestionRows},
    };
    return rows;
}

Rows chamberTypeRows()
{
    const int sizes[] = {115, 240, 400, 720, 1020, 1200};
    Rows rows;
    for (int id = 1; id <= 6; ++id) {
        // Type id n is named after sizes[n - 1], so type 3 gives "KT 400". Types 1 to 3 get 1 in
        // the last value, and types 4 to 6 get 2.
        rows.append({id, QStringLiteral("KT %1").arg(sizes[id - 1]), QStringLiteral("released"), sizes[id - 1],
                     QStringLiteral("230V"), QStringLiteral("kt%1.png").arg(sizes[id - 1]),
                     QStringLiteral("Climate chamber, %1 l").arg(sizes[id - 1]), QStringLiteral("1.0"),
                     QStringLiteral("9.9"), QStringLiteral("KT"), 1, 99, QStringLiteral("P1"), id <= 3 ? 1 : 2});
    }
    return rows;
}

// Types 2, 3 and 5 support protocol 3, Modbus over TCP; type 4 OPC UA, type 6 serial ASCII.
Rows chamberTypeProtocolRows()
{
    return {{1, 1}, {2, 1}, {2, 3}, {3, 3}, {4, 1}, {4, 2}, {5, 1}, {5, 3}, {6, 5}};
}

Rows controllerDataRows()
{
    return {{1, QStringLiteral("40001"), QStringLiteral("holding"), QStringLiteral("FLOAT"), QStringLiteral("RO"),
             QStringLiteral("Temperature actual value"), 1, null, null},
            {2, QStringLiteral("40003"), QStringLiteral("holding"), QStringLiteral("FLOAT"), QStringLiteral("RW"),
             QStringLiteral("Temperature set point"), 1, 1, null},
            {3, QStringLiteral("40005"), QStringLiteral("holding"), QStringLiteral("FLOAT"), QStringLiteral("RO"),
             QStringLiteral("Humidity actual value"), 1, null, null},
            {4, QStringLiteral("40007"), QStringLiteral("holding"), QStringLiteral("FLOAT"), QStringLiteral("RW"),
             QStringLiteral("Humidity set point"), 1, 2, null},
            {5, QStringLiteral("40009"), QStringLiteral("input"), QStringLiteral("INT16[4]"), QStringLiteral("RO"),
             QStringLiteral("Pressure"), 2, null, QStringLiteral("four registers")},
            {6, QStringLiteral("00001"), QStringLiteral("coil"), QStringLiteral("BOOL"), QStringLiteral("RW"),
             QStringLiteral("Light"), 2, null, null}};
}

Rows signalRows()
{
    const QString celsius = QStringLiteral("\u00B0C");
    const QString humidity = QStringLiteral("% r.H.");
    const QString processValue = QStringLiteral("process_value");
    const QString setPoint = QStringLiteral("set_point");
    // Set-point signals 2, 4 and 6 repeat their own id in the last three values, while
    // process-value signals 1, 3 and 5 leave those values NULL. Pressure alone has -1 in the
    // twelfth value, where the others have a signal id.
    return {{1, QStringLiteral("Temperature"), celsius, 1, -70.0, 180.0, -1, 0, 0, 1, processValue, 2, 1, null, null, null},
            {2, QStringLiteral("Temperature set point"), celsius, 2, -70.0, 180.0, -1, 1, 1, 1, setPoint, 2, 2, 2, 2, 2},
            {3, QStringLiteral("Humidity"), humidity, 1, 0.0, 100.0, -1, 0, 0, 2, processValue, 4, 3, null, null, null},
            {4, QStringLiteral("Humidity set point"), humidity, 2, 10.0, 98.0, -1, 1, 1, 2, setPoint, 4, 4, 4, 4, 4},
            {5, QStringLiteral("Pressure"), QStringLiteral("mbar"), 1, 0.0, 2000.0, -1, 0, 0, 3, processValue, -1, 5,
             null, null, null},
            {6, QStringLiteral("Light"), QString(), 2, 0.0, 1.0, 0, 1, 0, 4, QStringLiteral("set_point_process_value"), 6,
             6, 6, 6, 6}};
}

Rows chamberTypeSignalRows()
{
    Rows rows;
    // Every type gets signals 1 to 4; types 3 and 5 add signal 5 and types 2 and 6 add signal 6,
    // making 28 rows in all.
    for (int type = 1; type <= 6; ++type) {
        for (int signal = 1; signal <= 4; ++signal)
            rows.append({type, signal});
        if (type == 3 || type == 5)
            rows.append({type, 5});
        if (type == 2 || type == 6)
            rows.append({type, 6});
    }
    return rows;
}

const QHash<QString, Rows (*)()>& fixedConfigurationRows()
{
    // The lambdas capture nothing, so they convert to the same function-pointer type as the named
    // builders.
    static const QHash<QString, Rows (*)()> rows = {
        {QStringLiteral("controller"), [] { return Rows{{1, QStringLiteral("PLC-A")}, {2, QStringLiteral("PLC-B")}}; }},
        {QStringLiteral("controller_data"), controllerDataRows},
        {QStringLiteral("chamber_type"), chamberTypeRows},
        {QStringLiteral("additional_info"),
         [] { return Rows{{1, QStringLiteral("A-100"), QStringLiteral("Light option")},
                          {2, QStringLiteral("A-200"), QStringLiteral("Pressure option")}}; }},
        {QStringLiteral("chamber_type_has_additional_info"), [] { return Rows{{1, 1}, {1, 2}, {4, 1}}; }},
        {QStringLiteral("protocol"),
         [] { return Rows{{1, QStringLiteral("Modbus RTU")}, {2, QStringLiteral("OPC UA")},
                          {3, QStringLiteral("Modbus TCP")}, {5, QStringLiteral("Serial ASCII")}}; }},
        {QStringLiteral("chamber_type_has_protocol"), chamberTypeProtocolRows},
        {QStringLiteral("value_type"),
         [] { return Rows{{1, QStringLiteral("Temperature"), 1, QStringLiteral("#d62728")},
                          {2, QStringLiteral("Humidity"), 1, QStringLiteral("#1f77b4")},
                          {3, QStringLiteral("Pressure"), 0, QStringLiteral("#2ca02c")},
                          {4, QStringLiteral("Switch"), 0, QStringLiteral("#7f7f7f")}}; }},
        {QStringLiteral("signal"), signalRows},
        {QStringLiteral("chamber_type_has_signal"), chamberTypeSignalRows},
        {QStringLiteral("options"),
         [] { return Rows{{1, QStringLiteral("Light"), 0}, {2, QStringLiteral("Water supply"), 1}}; }},
        {QStringLiteral("chamber_type_has_options"), [] { return Rows{{1, 1}, {3, 2}}; }},
        {QStringLiteral("control_signals"), [] { return Rows{{1, QStringLiteral("Start"), 0, 1, 6, 6}}; }},
        {QStringLiteral("chamber_type_has_control_signals"), [] { return Rows{{1, 1}, {2, 1}}; }},
        {QStringLiteral("chamber_type_has_test_signal"), [] { return Rows{{1, 1}}; }},
        {QStringLiteral("tolerance_range"),
         // Default ranges are relative: bounds as distances from the set point (plus or minus 2 degrees, 5 % r.H.).
         [] { return Rows{{1, QStringLiteral("Temperature"), 2, 1, 2.0, 2.0, 30, 5},
                          {2, QStringLiteral("Humidity"), 4, 3, 5.0, 5.0, 60, 10}}; }},
        {QStringLiteral("chamber_type_has_tolerance_range"), [] { return Rows{{1, 1}, {1, 2}, {2, 1}}; }},
        // A few restricted activities of two components; everything else is open to every level.
        {QStringLiteral("activity_access"), [] { return Rows{{1, 1, 2}, {1, 2, 3}, {2, 1, 4}, {2, 3, 5}}; }},
    };
    return rows;
}

} // namespace

SampleContent::SampleContent(const RecordingPlan& plan, int schemaVersion)
    : plan_(plan), schemaVersion_(schemaVersion)
{
}

QList<QVariantList> SampleContent::productRows(const QString& table) const
{
    // Tables that depend on the plan or the schema version are answered first by member builders;
    // all others come from the static map.
    if (table == QLatin1String("recording"))
        return recordingRows();
    if (table == QLatin1String("chamber"))
        return chamberRows(schemaVersion_);
    if (table == databaseVersionInfoString)
        return versionRows();
    if (table == QLatin1String("user_recording_config"))
        return recordingConfigRows();
    if (table == QLatin1String("record_set_comment"))
        return recordsetCommentRows();
    if (table == QLatin1String("recording_has_signal_column"))
        return recordingSignalColumnRows();
    const auto fixed = fixedProductRows().value(table);
    // A table without a builder yields an empty list, so the writer still creates it and reports
    // zero rows.
    return fixed ? fixed() : Rows();
}

QList<QVariantList> SampleContent::configurationRows(const QString& table)
{
    const auto fixed = fixedConfigurationRows().value(table);
    // Static because configuration rows depend on neither the plan nor the schema version; unknown
    // tables give no rows.
    return fixed ? fixed() : Rows();
}

QList<QVariantList> SampleContent::oddNamesRows()
{
    // Rows for the extra table that the odd-names option adds: three rows whose second value
    // equals their id.
    return {{1, 1, QStringLiteral("Temperature")}, {2, 2, QStringLiteral("Humidity")},
            {3, 3, QStringLiteral("Set point")}};
}

// The first recording stores a stale record-set count (ten too many); the last one is still
// running. The start-allowed flag goes 1, NULL, 0 round the recordings.
QList<QVariantList> SampleContent::recordingRows() const
{
    Rows rows;
    for (int id = 1; id <= plan_.recordings(); ++id) {
        const bool running = id == plan_.recordings();
        // Recording 1 gets 1, recording 2 NULL, recording 3 0, and recording 4 starts the cycle
        // again with 1.
        const QVariant startAllowed = id % 3 == 1 ? QVariant(1) : id % 3 == 2 ? null : QVariant(0);
        // With 100 record sets and 3 recordings, the stored counts are 44, 33 and 33. Only the
        // last recording has a NULL end time and 1 in the running value; with a single recording,
        // that one recording is both the stale and the running one. Recordings use chambers 1 to 8
        // in turn.
        rows.append({id, plan_.recordsetCount(id) + (id == 1 ? 10 : 0), QStringLiteral("Recording %1").arg(id),
                     (id - 1) % 2 + 1, id % 2 == 0 ? QVariant(QStringLiteral("Batch 2021-%1").arg(id)) : null,
                     (id - 1) % chamberCount + 1, plan_.startTime(id), running ? null : QVariant(plan_.endTime(id)),
                     plan_.secondsInterval(id), 0, QStringLiteral("Sample lot %1").arg(100 + id), id % 2,
                     running ? 1 : 0, startAllowed});
    }
    return rows;
}

QList<QVariantList> SampleContent::versionRows() const
{
    Rows rows;
    // One row per version, from 1 up to the chosen one; version 0 gives an empty table.
    for (int version = 1; version <= schemaVersion_; ++version) {
        rows.append({version, version == 1 ? QStringLiteral("Database created")
                                           : QStringLiteral("Database schema updated to Version %1").arg(version)});
    }
    return rows;
}

QList<QVariantList> SampleContent::recordingConfigRows() const
{
    Rows rows;
    // Only user 1 has view settings, and only for at most the first two recordings.
    for (int recording = 1; recording <= qMin(2, plan_.recordings()); ++recording)
        rows.append({1, recording, QStringLiteral("{\"zoom\":1.5,\"visibleSignals\":[1,2,3]}")});
    return rows;
}

// Column n of a recording holds signal n, for the configured signals among its recorded columns;
// the columns beyond stay unmapped, as after a signal was taken out of the configuration.
QList<QVariantList> SampleContent::recordingSignalColumnRows() const
{
    Rows rows;
    for (int recording = 1; recording <= plan_.recordings(); ++recording) {
        // Recording 1 records 6 signals and maps columns 1 to 6. Recording 2 records 12 but still
        // maps only 6, leaving columns 7 to 12 unmapped.
        for (int signal = 1; signal <= qMin(configuredSignals, plan_.recordedSignals(recording)); ++signal)
            rows.append({recording, signal, signal});
    }
    return rows;
}

QList<QVariantList> SampleContent::recordsetCommentRows() const
{
    Rows rows;
    // Comments name record sets 1 and 5 by the ids the generator gives them (index plus one) and
    // carry their record times. Each is left out when the run has too few record sets.
    if (plan_.recordsets() >= 1)
        rows.append({1, 1, plan_.recordTime(0), QStringLiteral("Door opened for sample check")});
    if (plan_.recordsets() >= 5)
        rows.append({5, 2, plan_.recordTime(4), QStringLiteral("Sensor recalibrated")});
    return rows;
}
