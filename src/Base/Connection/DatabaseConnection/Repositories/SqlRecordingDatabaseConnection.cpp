/*
 * Stores recordings and the member lists of meta recordings, and reads them back as RecordingData.
 * Queries are built with SqlQuery and run through the ISqlConnection, so setDependencies must have
 * supplied all three collaborators before most methods do anything; each of those methods first
 * calls checkDependencies. Reads select the recording columns in one fixed order and fill in
 * related data: signals from the record-set repository, members from the member table, and custom
 * signal names per chamber. A single read fetches these for one recording, and the full list
 * fetches them once for all recordings. Adding and deleting touch several tables together, in a
 * savepoint or a single transaction.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlRecordingDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Repositories/BoundValue.h"

#include <limits>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLRECORDINGDATABASECONNECTION, "quorin.SqlRecordingDatabaseConnection")

using domain::api::ISqlQuery;
using domain::types::ChamberCustomSignalNameProperty;
using domain::types::ChamberId;
using domain::types::ChamberSignal;
using domain::types::DatabaseConnectionError;
using domain::types::MetaRecordingHasRecordingProperty;
using domain::types::RecordingData;
using domain::types::RecordingHasSignalColumnProperty;
using domain::types::RecordingId;
using domain::types::RecordingProperty;
using domain::types::RecordsetCommentProperty;
using domain::types::RecordsetProperty;
using domain::types::SignalId;
using domain::types::UserId;
using sqlhelper::isSqlValueValid;
using sqlhelper::readBoolSqlValue;
using sqlhelper::readDateTimeSqlValue;
using sqlhelper::readIntSqlValue;
using sqlhelper::readStringSqlValue;
using sqlhelper::readUIntSqlValue;

namespace {

QString recordingColumn(RecordingProperty property)
{
    return SchemaNames::lookupRecordingColumnName(property);
}

QString memberColumn(MetaRecordingHasRecordingProperty property)
{
    return SchemaNames::lookupMetaRecordingHasRecordingColumnName(property);
}

// These are computed once, when this translation unit's namespace-scope objects are initialised,
// so the SchemaNames lookups must already work at that point.
const QString recordingTable = SchemaNames::lookupRecordingTableName();
const QString memberTable = SchemaNames::lookupMetaRecordingHasRecordingTableName();

// The recording columns every read selects, in this order.
const QList<RecordingProperty>& recordingColumnProperties()
{
    // This is a function-local static, built on the first call. Its order must match the
    // RecordingColumn enum below, because parseRecordingDataRow indexes each row by those enum
    // positions.
    static const QList<RecordingProperty> properties = {
        RecordingProperty::ID,
        RecordingProperty::RECORDING_NAME,
        RecordingProperty::CHAMBER_ID,
        RecordingProperty::USER_ID,
        RecordingProperty::SECONDS_INTERVAL,
        RecordingProperty::START_TIME,
        RecordingProperty::END_TIME,
        RecordingProperty::IS_ACTIVE,
        RecordingProperty::IS_ARCHIVED,
        RecordingProperty::ADDITIONAL_INFO,
        RecordingProperty::FREE_TEXT,
        RecordingProperty::AUTOMATICALLY_CREATE_REPORT,
        RecordingProperty::IS_START_RECONDING_ALLOWED,
        RecordingProperty::NUMBER_OF_RECORDSETS,
    };
    return properties;
}

// Positions in that list.
enum RecordingColumn : int {
    RECORDING_ID,
    RECORDING_NAME,
    RECORDING_CHAMBER_ID,
    RECORDING_USER_ID,
    RECORDING_SECONDS_INTERVAL,
    RECORDING_START_TIME,
    RECORDING_END_TIME,
    RECORDING_IS_ACTIVE,
    RECORDING_IS_ARCHIVED,
    RECORDING_ADDITIONAL_INFO,
    RECORDING_FREE_TEXT,
    // The enumerator names differ from the property names (AUTOMATICALLY_CREATE_REPORT,
    // IS_START_RECONDING_ALLOWED); only the position links them.
    RECORDING_REPORT_FLAGS,
    RECORDING_START_ALLOWED,
    RECORDING_NUMBER_OF_RECORDSETS,
    // This equals the 14 properties listed above. Rows of any other width are rejected when
    // parsed.
    RECORDING_COLUMN_COUNT,
};

// An empty string is stored as a typed NULL. Reads pass {} as the default, so a NULL comes back as
// an empty string again.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

// A null time is stored as a typed NULL, and any other time is stored in UTC;
// parseRecordingDataRow turns it back into local time.
QVariant timeOrNull(const QDateTime& time)
{
    return time.isNull() ? QVariant(QVariant::DateTime) : QVariant(time.toUTC());
}

// The value setRecordingProperty binds, in the form the whole-recording writes give it; false
// when it cannot be stored as given.
bool boundRecordingValue(RecordingProperty property, QVariant& value)
{
    // The limits differ per column. ID, chamber and interval must fit an int. The report flags
    // must lie between 0 and the unsigned int maximum. User and record-set count must lie between
    // 0 and the qlonglong maximum. Text columns pass unchanged. For example, a report-flags value
    // of -1 is refused.
    constexpr qlonglong intMin = std::numeric_limits<int>::min();
    constexpr qlonglong intMax = std::numeric_limits<int>::max();
    switch (property) {
    case RecordingProperty::START_TIME:
    case RecordingProperty::END_TIME:
        return boundvalue::toTime(value);
    case RecordingProperty::IS_ACTIVE:
    case RecordingProperty::IS_ARCHIVED:
    case RecordingProperty::IS_START_RECONDING_ALLOWED:
        return boundvalue::toFlag(value);
    case RecordingProperty::ID:
    case RecordingProperty::CHAMBER_ID:
    case RecordingProperty::SECONDS_INTERVAL:
        return boundvalue::toWholeNumber(value, intMin, intMax);
    case RecordingProperty::AUTOMATICALLY_CREATE_REPORT:
        return boundvalue::toWholeNumber(value, 0, std::numeric_limits<unsigned int>::max());
    case RecordingProperty::USER_ID:
    case RecordingProperty::NUMBER_OF_RECORDSETS:
        return boundvalue::toWholeNumber(value, 0, std::numeric_limits<qlonglong>::max());
    case RecordingProperty::RECORDING_NAME:
    case RecordingProperty::ADDITIONAL_INFO:
    case RecordingProperty::FREE_TEXT:
        return true;
    }
    // Any property value outside the enumerators handled above falls through to here and is
    // refused.
    return false;
}

// The query is copied into a shared pointer typed as ISqlQuery, the element type that
// executeTransaction lists take.
QSharedPointer<ISqlQuery> statement(const SqlQuery& query)
{
    return QSharedPointer<SqlQuery>::create(query);
}

// Selects every recording column in recordingColumnProperties order; callers append their own
// WHERE.
SqlQuery selectRecordings()
{
    return SqlQuery().selectColumns(SqlRecordingDatabaseConnection::getRecordingColumnNames()).fromTable(recordingTable);
}

} // namespace

SqlRecordingDatabaseConnection::SqlRecordingDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlRecordingDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection,
                                                     domain::api::IChamberDatabaseConnection* chamber,
                                                     domain::api::IRecordsetDatabaseConnection* recordset)
{
    // The pointers are stored without taking ownership. Any null leaves areDependenciesSet false,
    // and the methods that check dependencies then do nothing.
    sql_ = connection;
    chamber_ = chamber;
    recordset_ = recordset;
    return areDependenciesSet();
}

bool SqlRecordingDatabaseConnection::areDependenciesSet() const
{
    return sql_ != nullptr && chamber_ != nullptr && recordset_ != nullptr;
}

bool SqlRecordingDatabaseConnection::initialize()
{
    // Only the recording table is checked here. The member table and the record-set tables are
    // not.
    return requireTables(sql_, {recordingTable}, MissingTable::REPORTED);
}

QStringList SqlRecordingDatabaseConnection::getRecordingColumnNames()
{
    // The names come out in RecordingColumn order, which is what lets the row indexes in
    // parseRecordingDataRow work.
    QStringList names;
    for (const RecordingProperty property : recordingColumnProperties())
        names.append(recordingColumn(property));
    return names;
}

QList<SqlRecordingDatabaseConnection::RecordingPropertyValuePair>
SqlRecordingDatabaseConnection::createPropertyValuePairs(const RecordingData& recording)
{
    // ID is left out because the engine assigns it on insert. Sentinels become typed NULLs:
    // chamber -1, user 0 and interval -1. For example, chamber -1 is stored as NULL and read back
    // as -1 through the read default. Callers pair each value with its own column name, so the
    // order here need not match the read order.
    const quint64 user = recording.getUserId().getId();
    return {
        {RecordingProperty::RECORDING_NAME, textOrNull(recording.getName())},
        {RecordingProperty::CHAMBER_ID,
         recording.getChamberId().getId() == -1 ? QVariant(QVariant::Int) : QVariant(recording.getChamberId().getId())},
        {RecordingProperty::USER_ID, user == 0 ? QVariant(QVariant::ULongLong) : QVariant::fromValue<qulonglong>(user)},
        {RecordingProperty::SECONDS_INTERVAL, recording.getIntervalInSeconds() == -1
                                                  ? QVariant(QVariant::Int)
                                                  : QVariant(recording.getIntervalInSeconds())},
        {RecordingProperty::START_TIME, timeOrNull(recording.getStartTime())},
        {RecordingProperty::END_TIME, timeOrNull(recording.getEndTime())},
        {RecordingProperty::IS_ACTIVE, recording.isActive()},
        {RecordingProperty::ADDITIONAL_INFO, textOrNull(recording.getAdditionalInfo())},
        {RecordingProperty::FREE_TEXT, textOrNull(recording.getFreeText())},
        {RecordingProperty::IS_ARCHIVED, recording.isArchived()},
        {RecordingProperty::AUTOMATICALLY_CREATE_REPORT, recording.getReportFlags()},
        {RecordingProperty::IS_START_RECONDING_ALLOWED, recording.isStartAllowed()},
        {RecordingProperty::NUMBER_OF_RECORDSETS, QVariant::fromValue<qint64>(recording.getNumberOfRecordsets())},
    };
}

QVariant SqlRecordingDatabaseConnection::getPropertyValue(const RecordingData& recording, RecordingProperty property)
{
    // ID is not among the pairs, so it is answered directly.
    if (property == RecordingProperty::ID)
        return recording.getId().getId();
    for (const RecordingPropertyValuePair& pair : createPropertyValuePairs(recording))
        if (pair.first == property)
            return pair.second;
    // An unknown property gives an invalid QVariant. setRecordingProperty then passes it on to
    // boundRecordingValue.
    return {};
}

SqlRecordingDatabaseConnection::RelatedData SqlRecordingDatabaseConnection::readRelatedData(const RecordingId& id,
                                                                                           int chamberId)
{
    // The maps have the same keys and shapes as in readAllRelatedData, so parseRecordingDataRow
    // can take either; here each map holds only this recording or chamber.
    RelatedData related;
    related.recordedSignals.insert(id, recordset_->getRecordingSignals(id));
    related.members.insert(id, getMetaRecordingSubRecordings(id));
    related.customNamesOfChamber.insert(chamberId, chamber_->getChamberCustomSignalNames(ChamberId(chamberId)));
    return related;
}

SqlRecordingDatabaseConnection::RelatedData SqlRecordingDatabaseConnection::readAllRelatedData()
{
    // One read per kind for all recordings, however many there are.
    RelatedData related;
    related.recordedSignals = recordset_->getAllRecordingSignals();
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({memberColumn(MetaRecordingHasRecordingProperty::META_RECORDING_ID),
                                         memberColumn(MetaRecordingHasRecordingProperty::RECORDING_ID)})
                         .fromTable(memberTable))) {
        // Rows of the wrong width are skipped. A recording with no member rows gets an empty list
        // through QMap::value.
        if (row.size() == 2)
            related.members[RecordingId(readIntSqlValue(row.at(0), 0))].append(
                RecordingId(readUIntSqlValue(row.at(1), 0)));
    }
    const auto customNameColumn = [](ChamberCustomSignalNameProperty property) {
        return SchemaNames::lookupChamberCustomSignalNameColumnName(property);
    };
    for (const QList<QVariant>& row :
         sql_->fetch(SqlQuery()
                         .selectColumns({customNameColumn(ChamberCustomSignalNameProperty::CHAMBER_ID),
                                         customNameColumn(ChamberCustomSignalNameProperty::SIGNAL_ID),
                                         customNameColumn(ChamberCustomSignalNameProperty::SIGNAL_NAME)})
                         .fromTable(SchemaNames::lookupChamberCustomSignalNameTableName()))) {
        // As the chamber repository reads them: a row without a signal names nothing.
        const int signal = row.size() == 3 ? readIntSqlValue(row.at(1), 0) : 0;
        // Custom names are filed under the chamber id, with -1 when that column is NULL; this
        // matches the -1 that parseRecordingDataRow looks them up by.
        if (signal != 0)
            related.customNamesOfChamber[readIntSqlValue(row.at(0), -1)].insert(SignalId(signal),
                                                                             readStringSqlValue(row.at(2), {}));
    }
    return related;
}

QSharedPointer<RecordingData> SqlRecordingDatabaseConnection::parseRecordingDataRow(const QList<QVariant>& row,
                                                                                    int columnCount,
                                                                                    const RelatedData& related)
{
    // Both the fetched row and the caller's count must equal RECORDING_COLUMN_COUNT. Otherwise the
    // error signal is emitted and a null pointer is returned.
    if (row.size() != columnCount || columnCount != RECORDING_COLUMN_COUNT) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // The id is read unsigned and then narrowed to int, with 0 when it is NULL.
    const RecordingId id(static_cast<int>(readUIntSqlValue(row.at(RECORDING_ID), 0)));
    const int chamberId = readIntSqlValue(row.at(RECORDING_CHAMBER_ID), -1);
    // This is a copy, so renaming its signals leaves the shared RelatedData unchanged. A custom
    // name replaces a signal's name only where one exists for that signal id in the chamber.
    QMap<int, ChamberSignal> recordedSignals = related.recordedSignals.value(id);
    const QMap<SignalId, QString> customNames = related.customNamesOfChamber.value(chamberId);
    for (auto it = recordedSignals.begin(); it != recordedSignals.end(); ++it) {
        const auto name = customNames.constFind(SignalId(it.key()));
        if (name != customNames.cend())
            it->setName(name.value());
    }
    // NULL columns fall back to defaults: empty text, user 0, interval -1, flags 0, false flags
    // and 0 record sets. The times are converted to local time.
    return QSharedPointer<RecordingData>::create(
        id, readStringSqlValue(row.at(RECORDING_NAME), {}), ChamberId(chamberId),
        UserId(readUIntSqlValue(row.at(RECORDING_USER_ID), 0)), readIntSqlValue(row.at(RECORDING_SECONDS_INTERVAL), -1),
        readDateTimeSqlValue(row.at(RECORDING_START_TIME), {}).toLocalTime(),
        readDateTimeSqlValue(row.at(RECORDING_END_TIME), {}).toLocalTime(),
        readBoolSqlValue(row.at(RECORDING_IS_ACTIVE), false), readBoolSqlValue(row.at(RECORDING_IS_ARCHIVED), false),
        readStringSqlValue(row.at(RECORDING_ADDITIONAL_INFO), {}), readStringSqlValue(row.at(RECORDING_FREE_TEXT), {}),
        readUIntSqlValue(row.at(RECORDING_REPORT_FLAGS), 0), recordedSignals, related.members.value(id),
        readBoolSqlValue(row.at(RECORDING_START_ALLOWED), false),
        sqlhelper::readSqlValue(row.at(RECORDING_NUMBER_OF_RECORDSETS), 0).toLongLong());
}

bool SqlRecordingDatabaseConnection::addRecording(RecordingData& recording)
{
    // The id is reset first, so every failure path leaves the caller's recording with id 0.
    recording.setId(RecordingId(0));
    if (!checkDependencies())
        return false;
    const QMap<int, ChamberSignal> recordedSignals = recording.getRecordedSignals();
    if (recordedSignals.size() > SchemaNames::nSignalsMax()) {
        qCWarning(SQLRECORDINGDATABASECONNECTION) << "A recording cannot hold" << recordedSignals.size() << "signals";
        return false;
    }
    QStringList columns;
    QList<QVariant> values;
    for (const RecordingPropertyValuePair& pair : createPropertyValuePairs(recording)) {
        columns.append(recordingColumn(pair.first));
        values.append(pair.second);
    }
    // Ascending signal ids get the value columns 1, 2, ... in that order.
    QList<SignalId> signalIds;
    // QMap iterates in ascending key order, so signalIds is sorted, as the value-column numbering
    // needs.
    for (auto it = recordedSignals.cbegin(); it != recordedSignals.cend(); ++it)
        signalIds.append(SignalId(it.key()));
    // The recording, its signal columns and its members in one transaction: a recording without
    // its signal mapping cannot be read, and an undo afterwards may fail as the write did.
    RecordingId id;
    const bool added = Savepoint::run(*sql_, [&] {
        const auto inserted = sql_->execute(SqlQuery().insertTable(recordingTable).columns(columns).values(values, true));
        if (!inserted.success)
            return false;
        // lastInsertId is narrowed to int. Because id is set here, a nonzero id after a failure
        // means the insert itself got through.
        id = RecordingId(static_cast<int>(inserted.lastInsertId));
        // The && short-circuits, so members are written only after the signal mapping succeeds. An
        // empty member list skips that write entirely.
        return recordset_->matchSignalRecordsetColumn(id, signalIds)
            && (recording.getMemberRecordings().isEmpty()
                || setMetaRecordingSubRecordings(id, recording.getMemberRecordings()));
    });
    if (!added) {
        // The record-set repository may have read the mapping of a recording that is not there.
        if (id.getId() != 0)
            recordset_->forgetRecording(id);
        qCWarning(SQLRECORDINGDATABASECONNECTION) << "Failed to add recording" << recording.getName();
        return false;
    }
    // The caller sees the new id only after the whole savepoint succeeded.
    recording.setId(id);
    return true;
}

QList<QSharedPointer<RecordingData>> SqlRecordingDatabaseConnection::getAllRecordingData()
{
    if (!checkDependencies())
        return {};
    const QList<QList<QVariant>> rows = sql_->fetch(selectRecordings());
    // With no recordings, it returns before readAllRelatedData, so the related tables are not
    // queried at all.
    if (rows.isEmpty())
        return {};
    // The related data is read once and shared by every row.
    const RelatedData related = readAllRelatedData();
    QList<QSharedPointer<RecordingData>> recordings;
    for (const QList<QVariant>& row : rows) {
        const QSharedPointer<RecordingData> recording = parseRecordingDataRow(row, RECORDING_COLUMN_COUNT, related);
        // A row that fails to parse is dropped from the list. Its error signal has already been
        // emitted.
        if (!recording.isNull())
            recordings.append(recording);
    }
    return recordings;
}

QSharedPointer<RecordingData> SqlRecordingDatabaseConnection::getRecordingData(const RecordingId& id)
{
    if (!checkDependencies())
        return {};
    const QVariantList row =
        sql_->fetchSingleRow(selectRecordings().whereColumn(recordingColumn(RecordingProperty::ID)).equals(id.getId()));
    // An empty row means no such recording. This returns null without emitting an error.
    if (row.isEmpty())
        return {};
    // The width is checked before the chamber column is indexed to read related data.
    if (row.size() != RECORDING_COLUMN_COUNT) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    const RecordingId rowId(static_cast<int>(readUIntSqlValue(row.at(RECORDING_ID), 0)));
    return parseRecordingDataRow(row, RECORDING_COLUMN_COUNT,
                                 readRelatedData(rowId, readIntSqlValue(row.at(RECORDING_CHAMBER_ID), -1)));
}

RecordingId SqlRecordingDatabaseConnection::getActiveRecording(const ChamberId& id)
{
    if (!checkDependencies())
        return {};
    // A chamber with no active recording yields no value, which reads as recording id 0.
    const QVariant value = sql_->fetchSingleValue(SqlQuery()
                                                      .selectColumn(recordingColumn(RecordingProperty::ID))
                                                      .fromTable(recordingTable)
                                                      .whereColumn(recordingColumn(RecordingProperty::CHAMBER_ID))
                                                      .equals(id.getId())
                                                      .andColumn(recordingColumn(RecordingProperty::IS_ACTIVE))
                                                      .equals(1));
    return RecordingId(static_cast<int>(readUIntSqlValue(value, 0)));
}

QVariant SqlRecordingDatabaseConnection::getRecordingProperty(const RecordingId& id, RecordingProperty property)
{
    if (!checkDependencies())
        return {};
    // The raw stored value is returned without the conversions of parseRecordingDataRow. For
    // example, a time stays as stored rather than in local time, and a NULL is not replaced by a
    // default.
    return sql_->fetchSingleValue(SqlQuery()
                                      .selectColumn(recordingColumn(property))
                                      .fromTable(recordingTable)
                                      .whereColumn(recordingColumn(RecordingProperty::ID))
                                      .equals(id.getId()));
}

bool SqlRecordingDatabaseConnection::hasRecordings(const ChamberId& id)
{
    if (!checkDependencies())
        return false;
    const QVariant count = sql_->fetchSingleValue(SqlQuery()
                                                      .selectCount(SqlQuery::ALL, QString())
                                                      .fromTable(recordingTable)
                                                      .whereColumn(recordingColumn(RecordingProperty::CHAMBER_ID))
                                                      .equals(id.getId()));
    // A NULL or invalid count counts as no recordings.
    return isSqlValueValid(count) && count.toLongLong() > 0;
}

bool SqlRecordingDatabaseConnection::setRecordingProperty(const RecordingData& recording, RecordingProperty property)
{
    // This writes only the chosen property's value as the whole recording currently holds it.
    return setRecordingProperty(recording.getId(), property, getPropertyValue(recording, property));
}

bool SqlRecordingDatabaseConnection::setRecordingProperty(const RecordingId& id, RecordingProperty property,
                                                          const QVariant& value)
{
    if (!checkDependencies())
        return false;
    // boundRecordingValue rewrites this copy in place; the caller's value stays as given for the
    // warning.
    QVariant bound = value;
    if (!boundRecordingValue(property, bound)) {
        qCWarning(SQLRECORDINGDATABASECONNECTION)
            << "Recording" << id.getId() << "cannot store" << value << "as" << recordingColumn(property);
        emit error(DatabaseConnectionError::EXECUTION_FAILED);
        return false;
    }
    // An UPDATE of no row succeeds in the engine; a recording that is not there is a failure here.
    if (!recordingExists(id)) {
        qCWarning(SQLRECORDINGDATABASECONNECTION) << "No recording" << id.getId() << "to change";
        return false;
    }
    return sql_
        ->execute(SqlQuery()
                      .updateTable(recordingTable)
                      .setColumnValuePair({recordingColumn(property), bound})
                      .whereColumn(recordingColumn(RecordingProperty::ID))
                      .equals(id.getId()))
        .success;
}

bool SqlRecordingDatabaseConnection::recordingExists(const RecordingId& id)
{
    const QVariant count = sql_->fetchSingleValue(SqlQuery()
                                                      .selectCount(SqlQuery::ALL, QString())
                                                      .fromTable(recordingTable)
                                                      .whereColumn(recordingColumn(RecordingProperty::ID))
                                                      .equals(id.getId()));
    // Exactly one row must match; a count of 0 or an invalid result counts as missing.
    return isSqlValueValid(count) && count.toLongLong() == 1;
}

bool SqlRecordingDatabaseConnection::updateRecordingProperties(const RecordingData& recording)
{
    if (!checkDependencies())
        return false;
    if (!recordingExists(recording.getId())) {
        qCWarning(SQLRECORDINGDATABASECONNECTION) << "No recording" << recording.getId().getId() << "to change";
        return false;
    }
    // Every column except ID is rewritten in one UPDATE, with sentinels turned into NULLs. The
    // signal mapping and the member rows are not touched.
    QList<SqlQuery::ColumnValuePair> pairs;
    for (const RecordingPropertyValuePair& pair : createPropertyValuePairs(recording))
        pairs.append({recordingColumn(pair.first), pair.second});
    return sql_
        ->execute(SqlQuery()
                      .updateTable(recordingTable)
                      .setColumnValuePairs(pairs)
                      .whereColumn(recordingColumn(RecordingProperty::ID))
                      .equals(recording.getId().getId()))
        .success;
}

bool SqlRecordingDatabaseConnection::deleteRecording(const RecordingId& id)
{
    if (!checkDependencies())
        return false;
    const QString recordsetTable = SchemaNames::lookupRecordsetTableName();
    const QString recordsetRecordingId = SchemaNames::lookupRecordsetColumnName(RecordsetProperty::RECORDING_ID);
    // The record-set comments are found through this subquery on the record-set table. The
    // statements below therefore delete comments before record sets, then the signal column
    // mapping, then member rows where the recording is either the meta recording or a member, and
    // the recording row last.
    const SqlQuery recordsetsOfRecording =
        SqlQuery()
            .selectColumn(SchemaNames::lookupRecordsetColumnName(RecordsetProperty::ID))
            .fromTable(recordsetTable)
            .whereColumn(recordsetRecordingId)
            .equals(id.getId());
    // Everything that refers to the recording goes with it, or nothing does.
    const bool deleted = sql_->executeTransaction({
        statement(SqlQuery()
                      .deleteFromTable(SchemaNames::lookupRecordsetCommentTableName())
                      .whereColumn(SchemaNames::lookupRecordsetCommentColumnName(RecordsetCommentProperty::RECORDSET_ID))
                      .inSelectQuery(recordsetsOfRecording)),
        statement(SqlQuery().deleteFromTable(recordsetTable).whereColumn(recordsetRecordingId).equals(id.getId())),
        statement(SqlQuery()
                      .deleteFromTable(SchemaNames::lookupRecordingHasSignalColumnTableName())
                      .whereColumn(SchemaNames::lookupRecordingHasSignalColumnColumnName(
                          RecordingHasSignalColumnProperty::RECORDING_ID))
                      .equals(id.getId())),
        statement(SqlQuery()
                      .deleteFromTable(memberTable)
                      .whereColumn(memberColumn(MetaRecordingHasRecordingProperty::META_RECORDING_ID))
                      .equals(id.getId())
                      .orColumn(memberColumn(MetaRecordingHasRecordingProperty::RECORDING_ID))
                      .equals(id.getId())),
        statement(SqlQuery().deleteFromTable(recordingTable).whereColumn(recordingColumn(RecordingProperty::ID)).equals(id.getId())),
    });
    // Whatever happened, the record-set repository reads the recording afresh.
    recordset_->forgetRecording(id);
    if (!deleted)
        qCWarning(SQLRECORDINGDATABASECONNECTION).noquote()
            << QStringLiteral("Can't delete recording %1: Can't delete recording's recordsets").arg(id.getId());
    return deleted;
}

bool SqlRecordingDatabaseConnection::archiveRecording(const RecordingId& id)
{
    // This goes through setRecordingProperty, so the flag conversion and the existence check
    // apply; a missing recording gives false.
    return setRecordingProperty(id, RecordingProperty::IS_ARCHIVED, 1);
}

bool SqlRecordingDatabaseConnection::restoreRecording(const RecordingId& id)
{
    return setRecordingProperty(id, RecordingProperty::IS_ARCHIVED, 0);
}

QList<RecordingId> SqlRecordingDatabaseConnection::getMetaRecordingSubRecordings(const RecordingId& id)
{
    if (!checkDependencies())
        return {};
    QList<RecordingId> members;
    // Member ids are read unsigned, narrowed to int, and returned in the order the engine yields
    // them.
    for (const QVariant& member : sql_->fetchSingleColumn(
             SqlQuery()
                 .selectColumn(memberColumn(MetaRecordingHasRecordingProperty::RECORDING_ID))
                 .fromTable(memberTable)
                 .whereColumn(memberColumn(MetaRecordingHasRecordingProperty::META_RECORDING_ID))
                 .equals(id.getId())))
        members.append(RecordingId(static_cast<int>(readUIntSqlValue(member, 0))));
    return members;
}

QSharedPointer<ISqlQuery> SqlRecordingDatabaseConnection::deleteMembersStatement(const RecordingId& id) const
{
    // This removes only the rows where id is the meta recording. Rows listing id as a member of
    // other recordings stay.
    return statement(SqlQuery()
                         .deleteFromTable(memberTable)
                         .whereColumn(memberColumn(MetaRecordingHasRecordingProperty::META_RECORDING_ID))
                         .equals(id.getId()));
}

bool SqlRecordingDatabaseConnection::setMetaRecordingSubRecordings(const RecordingId& id,
                                                                   const QList<RecordingId>& members)
{
    if (!checkDependencies())
        return false;
    // The old members go in the same transaction as the new ones come.
    QList<QSharedPointer<ISqlQuery>> statements = {deleteMembersStatement(id)};
    // With an empty member list the transaction only clears the old members.
    for (const RecordingId& member : members)
        statements.append(statement(SqlQuery()
                                        .insertTable(memberTable)
                                        .columns({memberColumn(MetaRecordingHasRecordingProperty::META_RECORDING_ID),
                                                  memberColumn(MetaRecordingHasRecordingProperty::RECORDING_ID)})
                                        .values({id.getId(), member.getId()}, true)));
    return sql_->executeTransaction(statements);
}

bool SqlRecordingDatabaseConnection::deleteMetaRecordingSubRecordings(const RecordingId& id)
{
    if (!checkDependencies())
        return false;
    // This is a single DELETE run on its own, outside any transaction.
    return sql_->execute(*deleteMembersStatement(id)).success;
}

} // namespace quorin::base::connection::databaseconnection
