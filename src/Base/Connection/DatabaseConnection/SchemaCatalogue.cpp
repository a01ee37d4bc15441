/*
 * Describes the tables and indexes the current schema needs and compares them with an open SQLite
 * file. Each catalogue entry joins a table name from the connection's lookups, its CREATE text
 * from TableTexts and the columns that must be present; the table list and the index list are each
 * built once and reused. inspect classifies a file as unreadable, empty, outdated or current.
 * createMissingTables issues, in one transaction, the CREATE statements for names absent from
 * sqlite_master, and hasRequiredColumns then logs the columns that existing tables lack.
 */
#include "Base/Connection/DatabaseConnection/SchemaCatalogue.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/TableTexts.h"
#include "Base/Connection/DatabaseConnection/sqlhelper.h"

#include <QHash>
#include <QSet>
#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

using domain::api::ISqlConnection;
using domain::api::ISqlQuery;
using namespace domain::types;
using DC = DatabaseConnection;

namespace {

// The numbered columns the repositories use: two short-description arguments of an alarm, ten
// arguments of a log entry.
constexpr int alarmArgumentColumns = 2;
// The alarm text has five argument columns and the log-entry text ten; only as many as given here
// count as required.
constexpr int protocolEntryArgumentColumns = 10;

// The column names of the first `count` properties of a table; a numbered family ("arg_%1")
// stands for its columns 1 to `numbered`.
template <typename Property, typename Lookup>
QStringList columns(Lookup lookup, int count, int numbered = 0)
{
    // Casts each integer from 0 to count-1 to the enumeration, so count must not run past its
    // values and those values must start at zero without gaps.
    QStringList names;
    for (int value = 0; value < count; ++value) {
        const QString name = lookup(static_cast<Property>(value));
        // A name containing "%1" is a family. With the default numbered of 0 it adds no names, so
        // the table then requires none of those columns.
        if (!name.contains(QLatin1String("%1"))) {
            names.append(name);
            continue;
        }
        // Each number fills the placeholder: "arg_%1" with numbered 10 gives "arg_1" to "arg_10".
        // Six properties that include one family therefore give 5 + 10 = 15 names.
        for (int number = 1; number <= numbered; ++number)
            names.append(name.arg(number));
    }
    return names;
}

QStringList recordingColumns()
{
    QStringList names;
    // A fixed list rather than a range over the enumeration, so only these fourteen properties are
    // required. Their order does not matter, since the column check tests membership.
    for (const RecordingProperty property :
         {RecordingProperty::ID, RecordingProperty::RECORDING_NAME, RecordingProperty::CHAMBER_ID,
          RecordingProperty::USER_ID, RecordingProperty::SECONDS_INTERVAL, RecordingProperty::START_TIME,
          RecordingProperty::END_TIME, RecordingProperty::IS_ACTIVE, RecordingProperty::ADDITIONAL_INFO,
          RecordingProperty::FREE_TEXT, RecordingProperty::IS_ARCHIVED, RecordingProperty::AUTOMATICALLY_CREATE_REPORT,
          RecordingProperty::IS_START_RECONDING_ALLOWED, RecordingProperty::NUMBER_OF_RECORDSETS})
        names.append(DC::lookupRecordingColumnName(property));
    return names;
}

QList<SchemaCatalogue::Table> makeCatalogue()
{
    // Read once, when tables() first runs, and used as the number of signal columns a record_set
    // table must have.
    const int nSignals = DC::nSignalsMax();
    // Tables are created in the order of this list, but SQLite does not check foreign-key targets
    // at creation, so the order does not decide success.
    return {
        {DC::lookupUserTableName(), TableTexts::applicationUser(),
         columns<UserProperty>(&DC::lookupUserColumnName, 15)},
        {DC::lookupChamberTableName(), TableTexts::chamber(),
         columns<ChamberProperty>(&DC::lookupChamberColumnName, 19)},
        {DC::lookupRoomTableName(), TableTexts::room(), columns<RoomProperty>(&DC::lookupRoomColumnName, 4)},
        {DC::lookupGlobalSettingsTableName(), TableTexts::globalSettings(),
         columns<GlobalSettingsProperty>(&DC::lookupGlobalSettingsColumnName, 45)},
        {DC::lookupMailRecipientTableName(), TableTexts::mailRecipient(),
         columns<MailRecipientProperty>(&DC::lookupMailRecipientColumnName, 2)},
        {DC::lookupRecordingTableName(), TableTexts::recording(), recordingColumns()},
        {DC::lookupMetaRecordingHasRecordingTableName(), TableTexts::metaRecordingHasRecording(),
         columns<MetaRecordingHasRecordingProperty>(&DC::lookupMetaRecordingHasRecordingColumnName, 2)},
        {DC::lookupRecordsetTableName(), TableTexts::recordSet(),
         columns<RecordsetProperty>(&DC::lookupRecordsetColumnName, 8, nSignals)},
        {DC::lookupRecordsetCommentTableName(), TableTexts::recordSetComment(),
         columns<RecordsetCommentProperty>(&DC::lookupRecordsetCommentColumnName, 4)},
        {DC::lookupRecordingHasSignalColumnTableName(), TableTexts::recordingHasSignalColumn(),
         columns<RecordingHasSignalColumnProperty>(&DC::lookupRecordingHasSignalColumnColumnName, 3)},
        // The user repository names these three columns itself; there is no lookup for them.
        {DC::lookupUserRecordingConfigTableName(), TableTexts::userRecordingConfig(),
         {QStringLiteral("user_id"), QStringLiteral("recording_id"), QStringLiteral("config")}},
        {DC::lookupRoomChamberPositionTableName(), TableTexts::roomChamberPosition(),
         columns<RoomChamberPositionProperty>(&DC::lookupRoomChamberPositionColumnName, 4)},
        {DC::lookupToleranceRangeTableName(), TableTexts::toleranceRange(),
         columns<ToleranceRangeProperty>(&DC::lookupToleranceRangeColumnName, 6)},
        {DC::lookupChamberSubscribedSignalTableName(), TableTexts::chamberHasSubscribedSignal(),
         columns<ChamberSubscribedSignalProperty>(&DC::lookupChamberSubscribedSignalColumnName, 2)},
        {DC::lookupChamberSignalDelayTableName(), TableTexts::chamberHasSignalDelay(),
         columns<ChamberSignalDelayProperty>(&DC::lookupChamberSignalDelayColumnName, 4)},
        {DC::lookupChamberCustomSignalNameTableName(), TableTexts::chamberHasCustomSignalName(),
         columns<ChamberCustomSignalNameProperty>(&DC::lookupChamberCustomSignalNameColumnName, 3)},
        {DC::lookupProtocolEntryTableName(), TableTexts::logEntry(),
         columns<ProtocolEntryProperty>(&DC::lookupProtocolEntryColumnName, 6, protocolEntryArgumentColumns)},
        {DC::lookupAlarmTableName(), TableTexts::applicationAlarm(),
         columns<AlarmProperty>(&DC::lookupAlarmColumnName, 12, alarmArgumentColumns)},
        {DC::lookupAlarmHasSignalTableName(), TableTexts::alarmHasSignal(),
         columns<AlarmHasSignalProperty>(&DC::lookupAlarmHasSignalColumnName, 2)},
        {DC::lookupCameraTableName(), TableTexts::camera(), columns<CameraProperty>(&DC::lookupCameraColumnName, 6)},
        {DC::lookupProgramTableName(), TableTexts::program(),
         columns<ProgramProperty>(&DC::lookupProgramColumnName, 7)},
        {DC::lookupProgramSectionTableName(), TableTexts::programSection(),
         columns<ProgramSectionProperty>(&DC::lookupProgramSectionColumnName, 5)},
        {DC::lookupProgramStepTableName(), TableTexts::programStep(),
         columns<ProgramStepProperty>(&DC::lookupProgramStepColumnName, 6)},
        {DC::lookupProgramSetpointTableName(), TableTexts::programSetpoint(),
         columns<ProgramSetpointProperty>(&DC::lookupProgramSetpointColumnName, 5)},
        {DC::lookupProgramStepRepetitionTableName(), TableTexts::programStepRepetition(),
         columns<ProgramStepRepetitionProperty>(&DC::lookupProgramStepRepetitionColumnName, 5)},
        {DC::lookupUserPreferencesTableName(), TableTexts::userPreferences(),
         columns<UserPreferencesProperty>(&DC::lookupUserPreferencesColumnName, 8)},
        {DC::lookupUserHasSecurityQuestionTableName(), TableTexts::userHasSecurityQuestion(),
         columns<UserHasSecurityQuestionProperty>(&DC::lookupUserHasSecurityQuestionColumnName, 4)},
        {DC::lookupUserHasChamberSignalVisibilityPreferenceTableName(),
         TableTexts::userHasChamberSignalVisibilityPreference(),
         columns<UserHasChamberSignalVisibilityPreference>(
             &DC::lookupUserHasChamberSignalVisibilityPreferenceColumnName, 4)},
    };
}

// Every table with its columns, read in one statement.
QHash<QString, QSet<QString>> readTableColumns(ISqlConnection& connection)
{
    const FixedSqlStatement statement(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p WHERE m.type = 'table'"));
    QHash<QString, QSet<QString>> tables;
    for (const QList<QVariant>& row : connection.fetch(statement)) {
        // Rows of any other width are skipped rather than read out of range.
        if (row.size() == 2)
            tables[row.at(0).toString()].insert(row.at(1).toString());
    }
    return tables;
}

// Collects the names of every sqlite_master entry of the given type, such as "table" or "index".
// SQLite's automatic indexes are included, which does no harm because callers only test
// membership.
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

QSharedPointer<ISqlQuery> versionRow()
{
    // Inserts the current schema number with a reason built from it: if that number were 14, the
    // reason would read "Database schema created in Version 14".
    return QSharedPointer<SqlQuery>::create(
        SqlQuery()
            .insertTable(databaseVersionInfoString)
            .columns({QStringLiteral("version"), QStringLiteral("reason")})
            .values({databaseSchemaVersionNumber,
                     QStringLiteral("Database schema created in Version %1").arg(databaseSchemaVersionNumber)},
                    true));
}

} // namespace

const QList<SchemaCatalogue::Table>& SchemaCatalogue::tables()
{
    // A function-local static, built on the first call (thread-safe under C++11) and shared by
    // every later caller.
    static const QList<Table> catalogue = makeCatalogue();
    return catalogue;
}

const QList<SchemaCatalogue::Index>& SchemaCatalogue::indexes()
{
    // These two are the only indexes createMissingTables adds. Each name must match the one inside
    // its text, or the index is attempted on every run, which IF NOT EXISTS turns into a no-op.
    static const QList<Index> catalogue{
        {QStringLiteral("log_entry_creation_time"), TableTexts::logEntryCreationTimeIndex()},
        {QStringLiteral("log_entry_user_creation_time"), TableTexts::logEntryUserIndex()},
    };
    return catalogue;
}

SchemaCatalogue::State SchemaCatalogue::inspect(ISqlConnection& connection)
{
    // Counting needs the file to be decrypted; a wrong key or a file that is no database fails
    // here, where reading the version alone would take it for a new, empty database.
    const QVariant tableCount = connection.fetchSingleValue(
        SqlQuery().selectCount(SqlQuery::ALL, QString()).fromTable(QStringLiteral("sqlite_master"))
            .whereColumn(QStringLiteral("type")).equals(QStringLiteral("table")));
    // sqlhelper decides which values count as invalid; any such value stops the check before the
    // version is read.
    if (!sqlhelper::isSqlValueValid(tableCount))
        return State::UNREADABLE;
    // A readable file with no tables is a new database in which everything must be created.
    if (tableCount.toLongLong() == 0)
        return State::EMPTY;
    // Only a lower version counts as outdated. If the current number were 14, a file at version 12
    // would be OUTDATED, while one at or above 14 is CURRENT.
    return connection.getDatabaseVersionInfo() < databaseSchemaVersionNumber ? State::OUTDATED : State::CURRENT;
}

bool SchemaCatalogue::createMissingTables(ISqlConnection& connection, bool recordVersion)
{
    // Both name sets are read once before any statement runs, so the whole plan comes from one
    // snapshot of sqlite_master.
    const QSet<QString> existing = readSchemaNames(connection, QStringLiteral("table"));
    const QSet<QString> existingIndexes = readSchemaNames(connection, QStringLiteral("index"));
    QList<QSharedPointer<ISqlQuery>> statements;
    QStringList created;
    for (const Table& table : tables()) {
        // A table is skipped by its name alone, even if its layout is older than the current text.
        if (existing.contains(table.name))
            continue;
        statements.append(QSharedPointer<FixedSqlStatement>::create(table.createStatement));
        created.append(table.name);
    }
    for (const Index& index : indexes()) {
        if (!existingIndexes.contains(index.name)) {
            statements.append(QSharedPointer<FixedSqlStatement>::create(index.createStatement));
            created.append(index.name);
        }
    }
    // The version text has no IF NOT EXISTS, so recordVersion suits only files without the version
    // table; otherwise its CREATE fails inside the batch.
    if (recordVersion) {
        statements.append(QSharedPointer<FixedSqlStatement>::create(TableTexts::databaseVersionInfo()));
        statements.append(versionRow());
    }
    // With nothing missing and no version to record, this succeeds without opening a transaction.
    if (statements.isEmpty())
        return true;
    if (connection.executeTransaction(statements))
        return true;
    // The message lists every table and index in the batch, not only the one that failed, joined
    // as 'room', 'camera'.
    qCCritical(DATABASECONNECTION) << QStringLiteral("Could not create table '%1'").arg(created.join(QStringLiteral("', '")));
    return false;
}

bool SchemaCatalogue::hasRequiredColumns(ISqlConnection& connection)
{
    const QHash<QString, QSet<QString>> existing = readTableColumns(connection);
    // The loop keeps going after a gap, so every missing column of every table is logged in one
    // pass.
    bool complete = true;
    for (const Table& table : tables()) {
        const auto present = existing.constFind(table.name);
        // A table absent from the file is not reported here, since createMissingTables is what
        // adds it; run before that, this check lets a missing table pass.
        if (present == existing.constEnd())
            continue;
        // Columns in the file beyond the required ones are ignored.
        for (const QString& column : table.requiredColumns) {
            if (present->contains(column))
                continue;
            qCCritical(DATABASECONNECTION) << QStringLiteral("Table '%1' lacks column '%2'").arg(table.name, column);
            complete = false;
        }
    }
    return complete;
}

} // namespace quorin::base::connection::databaseconnection
