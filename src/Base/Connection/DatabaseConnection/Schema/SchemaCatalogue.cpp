/*
 * Describes the main database's schema as a fixed catalogue and compares it with what a SQLite
 * file actually holds. Each table has a name, a CREATE text and the columns its repository needs,
 * and each index has a name, its table and a CREATE text; both lists are built once and reused.
 * inspect() sorts a file into unreadable, empty, outdated or current by counting tables in
 * sqlite_master and then comparing the stored version. missingTables() and missingIndexes()
 * compare catalogue names with sqlite_master. createMissingTables() turns those gaps, plus the
 * version table when asked, into one executeTransaction call, and hasRequiredColumns() checks the
 * columns of tables that already exist.
 */
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Schema/ColumnTables.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

// Used by createMissingTables() for its index timing and failure lines, and by
// hasRequiredColumns() for one line per missing column.
Q_LOGGING_CATEGORY(SCHEMACATALOGUE, "quorin.SchemaCatalogue")

using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using namespace domain::types;
using Names = SchemaNames;

namespace {

// The numbered columns the repositories use: two short-description arguments of an alarm, ten
// arguments of a log entry.
constexpr int alarmArgumentColumns = 2;
constexpr int protocolEntryArgumentColumns = 10;

// The recording table has no columntables array, so its required columns are collected property by
// property through the switch in SchemaNames. A RecordingProperty left out of this list is never
// checked by hasRequiredColumns().
QStringList recordingColumns()
{
    QStringList names;
    for (const RecordingProperty property :
         {RecordingProperty::ID, RecordingProperty::RECORDING_NAME, RecordingProperty::CHAMBER_ID,
          RecordingProperty::USER_ID, RecordingProperty::SECONDS_INTERVAL, RecordingProperty::START_TIME,
          RecordingProperty::END_TIME, RecordingProperty::IS_ACTIVE, RecordingProperty::ADDITIONAL_INFO,
          RecordingProperty::FREE_TEXT, RecordingProperty::IS_ARCHIVED, RecordingProperty::AUTOMATICALLY_CREATE_REPORT,
          RecordingProperty::IS_START_RECONDING_ALLOWED, RecordingProperty::NUMBER_OF_RECORDSETS})
        names.append(Names::lookupRecordingColumnName(property));
    return names;
}

// Table order here is creation order, because createMissingTables() appends CREATE statements by
// walking this list. A new table that refers to another must therefore come after it. tables()
// calls this only once and keeps the result.
QList<SchemaCatalogue::Table> makeCatalogue()
{
    // Passed only with the record_set columns, as the count argument of columntables::names.
    const int nSignals = Names::nSignalsMax();
    return {
        {Names::lookupUserTableName(), TableTexts::applicationUser(),
         columntables::names(columntables::userColumns)},
        {Names::lookupChamberTableName(), TableTexts::chamber(),
         columntables::names(columntables::chamberColumns)},
        {Names::lookupRoomTableName(), TableTexts::room(), columntables::names(columntables::roomColumns)},
        {Names::lookupGlobalSettingsTableName(), TableTexts::globalSettings(),
         columntables::names(columntables::globalSettingsColumns)},
        {Names::lookupMailRecipientTableName(), TableTexts::mailRecipient(),
         columntables::names(columntables::mailRecipientColumns)},
        {Names::lookupRecordingTableName(), TableTexts::recording(), recordingColumns()},
        {Names::lookupMetaRecordingHasRecordingTableName(), TableTexts::metaRecordingHasRecording(),
         columntables::names(columntables::metaRecordingHasRecordingColumns)},
        {Names::lookupRecordsetTableName(), TableTexts::recordSet(),
         columntables::names(columntables::recordsetColumns, nSignals)},
        {Names::lookupRecordsetCommentTableName(), TableTexts::recordSetComment(),
         columntables::names(columntables::recordsetCommentColumns)},
        {Names::lookupRecordingHasSignalColumnTableName(), TableTexts::recordingHasSignalColumn(),
         columntables::names(columntables::recordingHasSignalColumnColumns)},
        // The user repository names these three columns itself; there is no lookup for them.
        {Names::lookupUserRecordingConfigTableName(), TableTexts::userRecordingConfig(),
         {QStringLiteral("user_id"), QStringLiteral("recording_id"), QStringLiteral("config")}},
        {Names::lookupRoomChamberPositionTableName(), TableTexts::roomChamberPosition(),
         columntables::names(columntables::roomChamberPositionColumns)},
        {Names::lookupToleranceRangeTableName(), TableTexts::toleranceRange(),
         columntables::names(columntables::toleranceRangeColumns)},
        {Names::lookupChamberSubscribedSignalTableName(), TableTexts::chamberHasSubscribedSignal(),
         columntables::names(columntables::chamberSubscribedSignalColumns)},
        {Names::lookupChamberSignalDelayTableName(), TableTexts::chamberHasSignalDelay(),
         columntables::names(columntables::chamberSignalDelayColumns)},
        {Names::lookupChamberCustomSignalNameTableName(), TableTexts::chamberHasCustomSignalName(),
         columntables::names(columntables::chamberCustomSignalNameColumns)},
        {Names::lookupProtocolEntryTableName(), TableTexts::logEntry(),
         columntables::names(columntables::protocolEntryColumns, protocolEntryArgumentColumns)},
        {Names::lookupAlarmTableName(), TableTexts::applicationAlarm(),
         columntables::names(columntables::alarmColumns, alarmArgumentColumns)},
        {Names::lookupAlarmHasSignalTableName(), TableTexts::alarmHasSignal(),
         columntables::names(columntables::alarmHasSignalColumns)},
        {Names::lookupCameraTableName(), TableTexts::camera(), columntables::names(columntables::cameraColumns)},
        {Names::lookupProgramTableName(), TableTexts::program(),
         columntables::names(columntables::programColumns)},
        {Names::lookupProgramSectionTableName(), TableTexts::programSection(),
         columntables::names(columntables::programSectionColumns)},
        {Names::lookupProgramStepTableName(), TableTexts::programStep(),
         columntables::names(columntables::programStepColumns)},
        {Names::lookupProgramSetpointTableName(), TableTexts::programSetpoint(),
         columntables::names(columntables::programSetpointColumns)},
        {Names::lookupProgramStepRepetitionTableName(), TableTexts::programStepRepetition(),
         columntables::names(columntables::programStepRepetitionColumns)},
        {Names::lookupUserPreferencesTableName(), TableTexts::userPreferences(),
         columntables::names(columntables::userPreferencesColumns)},
        {Names::lookupUserHasSecurityQuestionTableName(), TableTexts::userHasSecurityQuestion(),
         columntables::names(columntables::userHasSecurityQuestionColumns)},
        {Names::lookupUserHasChamberSignalVisibilityPreferenceTableName(),
         TableTexts::userHasChamberSignalVisibilityPreference(),
         columntables::names(columntables::userHasChamberSignalVisibilityPreferenceColumns)},
    };
}

// Every table with its columns, read in one statement.
QHash<QString, QSet<QString>> readTableColumns(ISqlConnection& connection)
{
    const FixedSqlStatement statement(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p WHERE m.type = 'table'"));
    QHash<QString, QSet<QString>> tables;
    // A table the file lacks gets no key in the hash. hasRequiredColumns() relies on this to skip
    // it, leaving it to createMissingTables().
    for (const QList<QVariant>& row : connection.fetch(statement)) {
        if (row.size() == 2)
            tables[row.at(0).toString()].insert(row.at(1).toString());
    }
    return tables;
}

// Returns the names of all sqlite_master entries whose type matches `type`; the callers pass
// "table" or "index".
QSet<QString> readSchemaNames(ISqlConnection& connection, const QString& type)
{
    QSet<QString> names;
    const QVariantList rows = connection.fetchSingleColumn(SqlQuery()
                                                               .selectColumn(QStringLiteral("name"))
                                                               .fromTable(QStringLiteral("sqlite_master"))
                                                               .whereColumn(QStringLiteral("type"))
                                                               .equals(type));
    for (const QVariant& name : rows)
        names.insert(name.toString());
    return names;
}

// The names of `entries` (tables or indexes of the catalogue) that the database has no `type` of.
template <typename Entry>
QStringList missingNames(ISqlConnection& connection, const QString& type, const QList<Entry>& entries)
{
    // The file is read once per call. The match is an exact, case-sensitive QString comparison, so
    // a table stored under a name in different case counts as missing.
    const QSet<QString> existing = readSchemaNames(connection, type);
    QStringList missing;
    for (const Entry& entry : entries)
        if (!existing.contains(entry.name))
            missing.append(entry.name);
    return missing;
}

// Builds the insert of the current version and its reason text. It is returned as an ISqlQuery so
// it can join the CREATE statements in the same transaction.
QSharedPointer<ISqlQuery> versionRow()
{
    return QSharedPointer<SqlQuery>::create(
        SqlQuery()
            .insertTable(databaseVersionInfoString)
            .columns({QStringLiteral("version"), QStringLiteral("reason")})
            .values({databaseSchemaVersionNumber,
                     QStringLiteral("Database schema created in Version %1").arg(databaseSchemaVersionNumber)},
                    true));
}

} // namespace

// A function-local static, so the catalogue is built on first use, initialized once even with
// concurrent callers, and the returned reference stays valid for the rest of the program.
const QList<SchemaCatalogue::Table>& SchemaCatalogue::tables()
{
    static const QList<Table> catalogue = makeCatalogue();
    return catalogue;
}

const QList<SchemaCatalogue::Index>& SchemaCatalogue::indexes()
{
    // The `table` field of each entry lets createMissingTables() tell an index on a table it is
    // creating from one on a table that already holds rows.
    static const QList<Index> catalogue{
        {QStringLiteral("log_entry_creation_time"), Names::lookupProtocolEntryTableName(),
         TableTexts::logEntryCreationTimeIndex()},
        {QStringLiteral("log_entry_user_creation_time"), Names::lookupProtocolEntryTableName(),
         TableTexts::logEntryUserIndex()},
        {QStringLiteral("record_set_recording_time"), Names::lookupRecordsetTableName(),
         TableTexts::recordSetRecordingTimeIndex()},
    };
    return catalogue;
}

// For example, a count of 0 gives EMPTY. With a nonzero count, a stored version below
// databaseSchemaVersionNumber gives OUTDATED, while an equal or higher one gives CURRENT.
SchemaCatalogue::State SchemaCatalogue::inspect(ISqlConnection& connection)
{
    // Counting needs the file to be decrypted; a wrong key or a file that is no database fails
    // here, where reading the version alone would take it for a new, empty database.
    const QVariant tableCount = connection.fetchSingleValue(
        SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("sqlite_master"))
            .whereColumn(QStringLiteral("type")).equals(QStringLiteral("table")));
    // UNREADABLE is returned when the count does not come back as a valid value.
    if (!sqlhelper::isSqlValueValid(tableCount))
        return State::UNREADABLE;
    if (tableCount.toLongLong() == 0)
        return State::EMPTY;
    return connection.getDatabaseVersionInfo() < databaseSchemaVersionNumber ? State::OUTDATED : State::CURRENT;
}

QStringList SchemaCatalogue::missingTables(ISqlConnection& connection)
{
    return missingNames(connection, QStringLiteral("table"), tables());
}

QStringList SchemaCatalogue::missingIndexes(ISqlConnection& connection)
{
    return missingNames(connection, QStringLiteral("index"), indexes());
}

// Both missing lists are read before any statement is built, so they describe the file as it was
// on entry.
bool SchemaCatalogue::createMissingTables(ISqlConnection& connection, bool recordVersion)
{
    const QStringList missingTableNames = missingTables(connection);
    const QStringList missingIndexNames = missingIndexes(connection);
    QList<QSharedPointer<ISqlQuery>> statements;
    QStringList created;
    QStringList createdIndexes;
    // Walking the catalogue rather than the missing list keeps catalogue order. All tables precede
    // all indexes, so an index's table already exists when its CREATE INDEX runs later in the same
    // transaction.
    for (const Table& table : tables()) {
        if (!missingTableNames.contains(table.name))
            continue;
        statements.append(QSharedPointer<FixedSqlStatement>::create(table.createStatement));
        created.append(table.name);
    }
    for (const Index& index : indexes()) {
        if (missingIndexNames.contains(index.name)) {
            statements.append(QSharedPointer<FixedSqlStatement>::create(index.createStatement));
            // Index names also go into `created`, so the failure line below names them too.
            created.append(index.name);
            // Only an index over rows that were there before takes a while worth reporting.
            if (!missingTableNames.contains(index.table))
                createdIndexes.append(index.name);
        }
    }
    // The version table's CREATE text and its row go last, after every catalogue table and index.
    if (recordVersion) {
        statements.append(QSharedPointer<FixedSqlStatement>::create(TableTexts::databaseVersionInfo()));
        statements.append(versionRow());
    }
    // Nothing missing and no version requested: no transaction is opened, and the result is
    // success.
    if (statements.isEmpty())
        return true;
    // The timer spans the whole transaction, so the logged milliseconds include any tables created
    // alongside the indexes.
    QElapsedTimer timer;
    timer.start();
    if (connection.executeTransaction(statements)) {
        if (!createdIndexes.isEmpty())
            qCInfo(SCHEMACATALOGUE) << QStringLiteral("Created index '%1' in %2 ms")
                                           .arg(createdIndexes.join(QStringLiteral("', '")))
                                           .arg(timer.elapsed());
        return true;
    }
    // The failure line lists every table and index that was attempted, since the code does not
    // know which statement failed.
    qCCritical(SCHEMACATALOGUE) << QStringLiteral("Could not create table '%1'").arg(created.join(QStringLiteral("', '")));
    return false;
}

// This does not stop at the first gap, so every missing column is logged. Columns the file has
// beyond the catalogue's lists are ignored. For example, an existing camera table lacking one
// required column gives one critical line and a false result.
bool SchemaCatalogue::hasRequiredColumns(ISqlConnection& connection)
{
    const QHash<QString, QSet<QString>> existing = readTableColumns(connection);
    bool complete = true;
    for (const Table& table : tables()) {
        const auto present = existing.constFind(table.name);
        if (present == existing.constEnd())
            continue;
        for (const QString& column : table.requiredColumns) {
            if (present->contains(column))
                continue;
            qCCritical(SCHEMACATALOGUE) << QStringLiteral("Table '%1' lacks column '%2'").arg(table.name, column);
            complete = false;
        }
    }
    return complete;
}

} // namespace quorin::base::connection::databaseconnection
