/*
 * Stores alarms in the alarm table and links each alarm to its signals in a separate
 * alarm-to-signal table. Adding an alarm inserts the row inside a savepoint, takes the new row id
 * and then inserts the signal links. Updating requires the UPDATE to change a row before it
 * replaces all links of that alarm. Reading fetches the alarm rows first, then fetches every link
 * for the same chamber filter in a single query and attaches the links by alarm id. Chamber id -1
 * means no chamber filter when reading, and a chamber id of -1 is stored as NULL when writing.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlAlarmDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(SQLALARMDATABASECONNECTION, "quorin.SqlAlarmDatabaseConnection")

using namespace domain::types;
using namespace sqlhelper;
using Names = SchemaNames;
using P = AlarmProperty;

namespace {

QString alarmColumn(P property)
{
    return Names::lookupAlarmColumnName(property);
}

QString argumentColumn(int number)
{
    // The column name carries a placeholder that QString::arg fills with the number, 1 for the
    // first argument column and 2 for the second.
    return alarmColumn(P::SHORT_DESC_ARG_N).arg(number);
}

QString alarmIdColumn()
{
    return Names::lookupAlarmHasSignalColumnName(AlarmHasSignalProperty::ALARM_ID);
}

QString signalIdColumn()
{
    return Names::lookupAlarmHasSignalColumnName(AlarmHasSignalProperty::SIGNAL_ID);
}

// Positions in the row of the alarm read.
enum Column {
    ID_COLUMN,
    TIMESTAMP_COLUMN,
    TYPE_COLUMN,
    IS_ACTIVE_COLUMN,
    STATUS_COLUMN,
    USER_ID_COLUMN,
    NAME_COLUMN,
    SHORT_DESCRIPTION_COLUMN,
    NUM_ARGS_COLUMN,
    DESCRIPTION_COLUMN,
    CHAMBER_ID_COLUMN,
    // Position 11. The second argument is read at 12 as FIRST_ARGUMENT_COLUMN + 1, matching
    // argumentColumn(1) and argumentColumn(2), which come last in the selected columns.
    FIRST_ARGUMENT_COLUMN,
};

} // namespace

SqlAlarmDatabaseConnection::SqlAlarmDatabaseConnection(QObject* parent) : QObject(parent) {}

int SqlAlarmDatabaseConnection::getMaxNumShortDescriptionArguments()
{
    // Tied to the two argument columns that getAlarmsImpl selects. Raising it alone would make the
    // read step past the end of the row.
    return 2;
}

bool SqlAlarmDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection,
                                                 domain::api::IConfigurationDatabaseConnection* configuration,
                                                 domain::api::IChamberDatabaseConnection* chambers)
{
    connection_ = connection;
    configuration_ = configuration;
    chambers_ = chambers;
    return areDependenciesSet();
}

bool SqlAlarmDatabaseConnection::areDependenciesSet() const
{
    // All three are required even though most methods use only connection_; getSignalAlarmDelay
    // also needs the chambers and configuration repositories.
    return connection_ && configuration_ && chambers_;
}

bool SqlAlarmDatabaseConnection::initialize()
{
    // A missing table only yields false. No name is captured and no signal is emitted.
    return requireTables(connection_, {Names::lookupAlarmTableName(), Names::lookupAlarmHasSignalTableName()},
                         MissingTable::SILENT);
}

QList<SqlQuery::ColumnValuePair> SqlAlarmDatabaseConnection::createColumnValuePairs(const Alarm& alarm)
{
    const quint32 user = static_cast<quint32>(alarm.getUserId().getId());
    // User 0 and chamber -1 both mean none, and below they are written as typed NULLs instead of
    // numbers.
    const qint32 chamber = alarm.getChamberId().getId();
    // The stored argument count is the full size of the argument list, even when only two
    // arguments fit in columns. Reading clamps it back to the maximum.
    return {
        // UTC with its zone, as the log stores times: local text would store both passes of the
        // repeated autumn hour alike.
        {alarmColumn(P::ALARM_TIMESTAMP), StoredTime::toStored(alarm.getTimestamp())},
        {alarmColumn(P::ALARM_TYPE), static_cast<int>(alarm.getType())},
        {alarmColumn(P::IS_ACTIVE), alarm.isActive()},
        {alarmColumn(P::ALARM_STATUS), static_cast<int>(alarm.getStatus())},
        {alarmColumn(P::USER_ID), user == 0 ? QVariant(QVariant::UInt) : QVariant(user)},
        {alarmColumn(P::ALARM_NAME), alarm.getName()},
        {alarmColumn(P::SHORT_DESCRIPTION), alarm.getShortDescription().getText()},
        {alarmColumn(P::NUM_SHORT_DESC_ARGS), alarm.getShortDescription().getArguments().size()},
        {alarmColumn(P::DESCRIPTION), alarm.getDescription()},
        {alarmColumn(P::CHAMBER_ID), chamber == -1 ? QVariant(QVariant::Int) : QVariant(chamber)},
    };
}

QList<SqlQuery::ColumnValuePair> SqlAlarmDatabaseConnection::createInsertColumnValuePairs(const Alarm& alarm)
{
    // The argument columns are added only here, so an UPDATE built from createColumnValuePairs
    // leaves them unchanged.
    QList<SqlQuery::ColumnValuePair> pairs = createColumnValuePairs(alarm);
    const QList<QVariant> arguments = alarm.getShortDescription().getArguments();
    // For example, three arguments give stored = 2, so columns 1 and 2 are written and the third
    // argument is dropped.
    const int stored = std::min(static_cast<int>(arguments.size()), getMaxNumShortDescriptionArguments());
    for (int i = 0; i < stored; ++i)
        pairs.append({argumentColumn(i + 1), arguments.at(i)});
    return pairs;
}

SqlAlarmDatabaseConnection::Statements SqlAlarmDatabaseConnection::signalInserts(const AlarmId& id,
                                                                                const QList<SignalId>& signalIds)
{
    Statements inserts;
    for (const SignalId& signal : signalIds) {
        // One INSERT per signal, in the order given, so a signal that appears twice in the list is
        // inserted twice.
        inserts.append(QSharedPointer<SqlQuery>::create(SqlQuery()
                                                            .insertTable(Names::lookupAlarmHasSignalTableName())
                                                            .columns({alarmIdColumn(), signalIdColumn()})
                                                            .values({id.getId(), signal.getId()}, true)));
    }
    return inserts;
}

SqlAlarmDatabaseConnection::Statements SqlAlarmDatabaseConnection::signalDeletion(const AlarmId& id)
{
    // Removes every link of the alarm, whatever signals it currently has.
    return {QSharedPointer<SqlQuery>::create(
        SqlQuery().deleteFromTable(Names::lookupAlarmHasSignalTableName()).whereColumn(alarmIdColumn()).equals(id.getId()))};
}

bool SqlAlarmDatabaseConnection::addAlarm(Alarm& alarm)
{
    if (!checkDependencies())
        return false;
    // The table requires a user for every alarm (converted files have the same text).
    if (alarm.getUserId().getId() == 0) {
        qCWarning(SQLALARMDATABASECONNECTION) << "Failed to add alarm" << alarm.getName()
                                              << "- an alarm needs a user, and this one has none";
        return false;
    }
    const int count = alarm.getShortDescription().getArguments().size();
    // Too many arguments only trigger a warning; the insert still goes ahead with the first two.
    if (count > getMaxNumShortDescriptionArguments())
        qCWarning(SQLALARMDATABASECONNECTION) << "Too many short description arguments:" << count << "instead of"
                                              << getMaxNumShortDescriptionArguments();

    AlarmId newId;
    // newId is set only inside the lambda and copied into the alarm only when run reports success,
    // so a failed add leaves the alarm's id as it was.
    const bool added = Savepoint::run(*connection_, [&] {
        const domain::api::ISqlConnection::ExecuteResult inserted = connection_->execute(
            SqlQuery().insertTableColumnValuePairs(Names::lookupAlarmTableName(), createInsertColumnValuePairs(alarm)));
        if (!inserted.success)
            return false;
        // An id beyond the id type would be handed back as a negative one.
        if (inserted.lastInsertId > quint64(std::numeric_limits<qint32>::max())) {
            qCWarning(SQLALARMDATABASECONNECTION) << "The new alarm's id is beyond the range of alarm ids";
            return false;
        }
        newId = AlarmId(static_cast<qint32>(inserted.lastInsertId));
        // addAlarmSignals checks the dependencies again and runs its own executeTransaction,
        // nested inside this savepoint.
        return addAlarmSignals(newId, alarm.getSignalIds());
    });
    if (!added) {
        qCWarning(SQLALARMDATABASECONNECTION) << "Failed to add alarm" << alarm.getName();
        return false;
    }
    alarm.setId(newId);
    return true;
}

bool SqlAlarmDatabaseConnection::updateAlarm(const Alarm& alarm)
{
    if (!checkDependencies())
        return false;
    // The argument columns keep what was stored when the alarm was added. An alarm that is not
    // there gets no signal rows either.
    return Savepoint::run(*connection_, [&] {
        // executeChangingRows turns an UPDATE that matched no row into a failure. Because of the
        // &&, the links are then left alone. On success all links are deleted and the current list
        // is inserted in one executeTransaction call.
        return executeChangingRows(*connection_, SqlQuery()
                                                     .updateTable(Names::lookupAlarmTableName())
                                                     .setColumnValuePairs(createColumnValuePairs(alarm))
                                                     .whereColumn(alarmColumn(P::ID))
                                                     .equals(alarm.getId().getId()))
            && connection_->executeTransaction(signalDeletion(alarm.getId())
                                               + signalInserts(alarm.getId(), alarm.getSignalIds()));
    });
}

bool SqlAlarmDatabaseConnection::deleteAlarm(const AlarmId& id)
{
    if (!checkDependencies())
        return false;
    // The signal rows go explicitly: the cascade of the table works only with foreign keys on.
    Statements statements = signalDeletion(id);
    // Appended after the link deletion, so within the transaction the links go first and the alarm
    // row goes last.
    statements.append(QSharedPointer<SqlQuery>::create(
        SqlQuery().deleteFromTable(Names::lookupAlarmTableName()).whereColumn(alarmColumn(P::ID)).equals(id.getId())));
    return connection_->executeTransaction(statements);
}

QList<SignalId> SqlAlarmDatabaseConnection::getAlarmSignals(const AlarmId& id)
{
    if (!checkDependencies())
        return {};
    QList<SignalId> signalIds;
    for (const QVariant& signal : connection_->fetchSingleColumn(SqlQuery()
                                                                     .selectColumn(signalIdColumn())
                                                                     .fromTable(Names::lookupAlarmHasSignalTableName())
                                                                     .whereColumn(alarmIdColumn())
                                                                     .equals(id.getId())))
        signalIds.append(SignalId(readIntSqlValue(signal, -1)));
    return signalIds;
}

bool SqlAlarmDatabaseConnection::addAlarmSignals(const AlarmId& id, const QList<SignalId>& signalIds)
{
    return checkDependencies() && connection_->executeTransaction(signalInserts(id, signalIds));
}

bool SqlAlarmDatabaseConnection::updateAlarmSignals(const AlarmId& id, const QList<SignalId>& signalIds)
{
    return checkDependencies() && connection_->executeTransaction(signalDeletion(id) + signalInserts(id, signalIds));
}

bool SqlAlarmDatabaseConnection::deleteAlarmSignals(const AlarmId& id)
{
    return checkDependencies() && connection_->executeTransaction(signalDeletion(id));
}

QList<Alarm> SqlAlarmDatabaseConnection::getAllAlarms()
{
    // -1 is the value that getAlarmsImpl and readSignalsOfAlarms treat as no chamber filter.
    return getAlarmsImpl(ChamberId(-1));
}

QList<Alarm> SqlAlarmDatabaseConnection::getAlarms(const ChamberId& chamber)
{
    return getAlarmsImpl(chamber);
}

bool SqlAlarmDatabaseConnection::readSignalsOfAlarms(const ChamberId& chamber,
                                                     QHash<qint32, QList<SignalId>>& signalsByAlarm)
{
    SqlQuery query;
    query.selectColumns({alarmIdColumn(), signalIdColumn()}).fromTable(Names::lookupAlarmHasSignalTableName());
    // The subquery limits the links to alarms of this chamber, the same filter the alarm query
    // uses, so the two reads cover the same alarms.
    if (chamber.getId() != -1) {
        query.whereColumn(alarmIdColumn())
            .inSelectQuery(SqlQuery()
                               .selectColumn(alarmColumn(P::ID))
                               .fromTable(Names::lookupAlarmTableName())
                               .whereColumn(alarmColumn(P::CHAMBER_ID))
                               .equals(chamber.getId()));
    }
    return connection_->fetch(query, [&signalsByAlarm](const QList<QVariant>& row, int) {
        // Rows of another width are skipped without a report. An unreadable alarm id files its
        // signal under key -1.
        if (row.size() == 2)
            signalsByAlarm[readIntSqlValue(row.at(0), -1)].append(SignalId(readIntSqlValue(row.at(1), -1)));
    });
}

QList<Alarm> SqlAlarmDatabaseConnection::getAlarmsImpl(const ChamberId& chamber)
{
    if (!checkDependencies())
        return {};
    const QStringList columns{alarmColumn(P::ID),
                              alarmColumn(P::ALARM_TIMESTAMP),
                              alarmColumn(P::ALARM_TYPE),
                              alarmColumn(P::IS_ACTIVE),
                              alarmColumn(P::ALARM_STATUS),
                              alarmColumn(P::USER_ID),
                              alarmColumn(P::ALARM_NAME),
                              alarmColumn(P::SHORT_DESCRIPTION),
                              alarmColumn(P::NUM_SHORT_DESC_ARGS),
                              alarmColumn(P::DESCRIPTION),
                              alarmColumn(P::CHAMBER_ID),
                              argumentColumn(1),
                              argumentColumn(2)};
    SqlQuery query;
    query.selectColumns(columns).fromTable(Names::lookupAlarmTableName());
    if (chamber.getId() != -1)
        query.whereColumn(alarmColumn(P::CHAMBER_ID)).equals(chamber.getId());

    QList<Alarm> alarms;
    bool malformed = false;
    // Times with "Z" are UTC, shown in local time; older rows without a zone were written in local
    // time and are read as such.
    const StoredTimeReader times(StoredTimeReader::ZoneLess::LOCAL_TIME);
    const bool read = connection_->fetch(query, [&](const QList<QVariant>& row, int) {
        // Every row must have exactly the 13 selected columns before any position of the Column
        // enum is read.
        if (row.size() != columns.size()) {
            malformed = true;
            return;
        }
        // For example, a stored count of 3 becomes 2 and reads positions 11 and 12. A NULL or
        // negative count becomes 0, and no argument is read.
        const int count = std::clamp(readIntSqlValue(row.at(NUM_ARGS_COLUMN), 0), 0,
                                     getMaxNumShortDescriptionArguments());
        QList<QVariant> arguments;
        for (int i = 0; i < count; ++i)
            arguments.append(row.at(FIRST_ARGUMENT_COLUMN + i));
        // Unreadable values fall back to defaults: id -1, type UNDEFINED, active true, status
        // UNKNOWN_STATUS, user 0, chamber -1. Signal ids are attached after the second read.
        alarms.append(Alarm(AlarmId(readIntSqlValue(row.at(ID_COLUMN), -1)),
                            times.read(row.at(TIMESTAMP_COLUMN)),
                            readEnumSqlValue(row.at(TYPE_COLUMN), AlarmType::UNDEFINED),
                            readBoolSqlValue(row.at(IS_ACTIVE_COLUMN), true),
                            readEnumSqlValue(row.at(STATUS_COLUMN), AlarmStatus::UNKNOWN_STATUS),
                            UserId(static_cast<qint32>(readUIntSqlValue(row.at(USER_ID_COLUMN), 0))),
                            readStringSqlValue(row.at(NAME_COLUMN), QString()),
                            ShortDescription(readStringSqlValue(row.at(SHORT_DESCRIPTION_COLUMN), QString()), arguments),
                            readStringSqlValue(row.at(DESCRIPTION_COLUMN), QString()),
                            ChamberId(readIntSqlValue(row.at(CHAMBER_ID_COLUMN), -1)), QString(), {}, {}));
    });
    // Malformed rows are reported, but the rows that could be read are still returned.
    if (malformed)
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
    // A failed fetch discards everything, including any alarms already collected.
    if (!read)
        return {};

    // All signal rows in one read instead of one read per alarm.
    QHash<qint32, QList<SignalId>> signalsByAlarm;
    // If the links cannot be read, the alarms are not returned either, instead of being returned
    // without their signals.
    if (!readSignalsOfAlarms(chamber, signalsByAlarm))
        return {};
    // An alarm with no links gets an empty list from value().
    for (Alarm& alarm : alarms)
        alarm.setSignalIds(signalsByAlarm.value(alarm.getId().getId()));
    return alarms;
}

int SqlAlarmDatabaseConnection::countAlarms(const ChamberId& chamber)
{
    if (!checkDependencies())
        return -1;
    // Counts rows whose chamber column equals the given id.
    const QVariant count = connection_->fetchSingleValue(SqlQuery()
                                                             .selectCount(SqlQuery::ALL, QString())
                                                             .fromTable(Names::lookupAlarmTableName())
                                                             .whereColumn(alarmColumn(P::CHAMBER_ID))
                                                             .equals(chamber.getId()));
    // A failed read is no count of zero.
    return readIntSqlValue(count, -1);
}

int SqlAlarmDatabaseConnection::getSignalAlarmDelay(const AlarmId& alarm, const SignalId& signal, bool second)
{
    // Unwired, the delay is 0.
    if (!checkDependencies())
        return 0;
    // The alarm's chamber. An unreadable or missing row gives chamber -1.
    const ChamberId chamber(readIntSqlValue(connection_->fetchSingleValue(SqlQuery()
                                                                              .selectColumn(alarmColumn(P::CHAMBER_ID))
                                                                              .fromTable(Names::lookupAlarmTableName())
                                                                              .whereColumn(alarmColumn(P::ID))
                                                                              .equals(alarm.getId())),
                                            -1));
    // A delay set on the chamber itself wins. Its flag is the negation of `second`, while the
    // configuration fallback below takes `second` unchanged.
    if (chambers_->hasChamberSignalDelay(chamber, signal, !second))
        return chambers_->getChamberSignalDelayInSeconds(chamber, signal, !second);
    const QVariant type = connection_->fetchSingleValue(
        SqlQuery()
            .selectColumn(Names::lookupChamberColumnName(ChamberProperty::CHAMBER_TYPE_ID))
            .fromTable(Names::lookupChamberTableName())
            .whereColumn(Names::lookupChamberColumnName(ChamberProperty::ID))
            .equals(chamber.getId()));
    // Without a chamber delay, the delay comes from the chamber's type. An unreadable type id is
    // read as 0.
    return configuration_->getChamberSignalDelay(ChamberTypeId(readUIntSqlValue(type, 0), 0), signal, second);
}

} // namespace quorin::base::connection::databaseconnection
