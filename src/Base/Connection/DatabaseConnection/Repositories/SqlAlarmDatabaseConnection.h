/*
 * Declares the SQL repository for alarms. It is a QObject that implements the alarm and
 * initializing interfaces and takes shared query helpers from RepositorySupport, instantiated with
 * this class itself. It keeps three raw pointers, handed in through setDependencies: the SQL
 * connection, the configuration repository and the chamber repository. Failures surface through
 * the error signal.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IAlarmDatabaseConnection.h"
#include "Domain/Api/IChamberDatabaseConnection.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QSharedPointer>

namespace quorin::base::connection::databaseconnection {

// Only declares the category; Q_LOGGING_CATEGORY must define it once in a source file for the
// warnings to link.
Q_DECLARE_LOGGING_CATEGORY(SQLALARMDATABASECONNECTION)

// The application's alarms, table application_alarm, with the signals each concerns
// (alarm_has_signal). An alarm and its signal rows always change together.
class SqlAlarmDatabaseConnection : public QObject,
                                   public domain::api::IAlarmDatabaseConnection,
                                   public domain::api::IInitializing,
                                   public RepositorySupport<SqlAlarmDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IAlarmDatabaseConnection quorin::domain::api::IInitializing)

public:
    explicit SqlAlarmDatabaseConnection(QObject* parent);

    bool setDependencies(domain::api::ISqlConnection* connection,
                         domain::api::IConfigurationDatabaseConnection* configuration,
                         domain::api::IChamberDatabaseConnection* chambers);
    bool areDependenciesSet() const;
    bool initialize() override;

    QList<domain::types::Alarm> getAllAlarms() override;
    int getSignalAlarmDelay(const domain::types::AlarmId& alarm, const domain::types::SignalId& signal,
                            bool second) override;
    bool addAlarm(domain::types::Alarm& alarm) override;
    bool updateAlarm(const domain::types::Alarm& alarm) override;
    bool deleteAlarm(const domain::types::AlarmId& id) override;
    QList<domain::types::Alarm> getAlarms(const domain::types::ChamberId& chamber) override;
    int countAlarms(const domain::types::ChamberId& chamber) override;

    // The signal-list operations are virtual, unlike the private builders below, so a subclass can
    // override them.
    virtual QList<domain::types::SignalId> getAlarmSignals(const domain::types::AlarmId& id);
    virtual bool addAlarmSignals(const domain::types::AlarmId& id, const QList<domain::types::SignalId>& signalIds);
    virtual bool updateAlarmSignals(const domain::types::AlarmId& id, const QList<domain::types::SignalId>& signalIds);
    virtual bool deleteAlarmSignals(const domain::types::AlarmId& id);

    static int getMaxNumShortDescriptionArguments();

signals:
    // Declared const and marked override, so it implements the error signal of an interface and
    // can be emitted from const methods.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    using Statements = QList<QSharedPointer<domain::api::ISqlQuery>>;

    // Pairs of the alarm row itself, which the insert pairs extend.
    static QList<SqlQuery::ColumnValuePair> createColumnValuePairs(const domain::types::Alarm& alarm);
    // The pairs of an insert: the row's values and the first two short-description arguments.
    static QList<SqlQuery::ColumnValuePair> createInsertColumnValuePairs(const domain::types::Alarm& alarm);
    // Both return statements instead of running them, so that the caller can execute them in one
    // batch with the alarm row.
    static Statements signalInserts(const domain::types::AlarmId& id, const QList<domain::types::SignalId>& signalIds);
    static Statements signalDeletion(const domain::types::AlarmId& id);
    // readSignalsOfAlarms fills signalsByAlarm, keyed by the integer alarm id, for the alarms of
    // one chamber.
    QList<domain::types::Alarm> getAlarmsImpl(const domain::types::ChamberId& chamber);
    bool readSignalsOfAlarms(const domain::types::ChamberId& chamber,
                             QHash<qint32, QList<domain::types::SignalId>>& signalsByAlarm);

    // All three start as nullptr until setDependencies sets them.
    domain::api::ISqlConnection* connection_ = nullptr;
    domain::api::IConfigurationDatabaseConnection* configuration_ = nullptr;
    domain::api::IChamberDatabaseConnection* chambers_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
