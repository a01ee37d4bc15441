/*
 * Declares the repository for recordings and meta-recording members, built on QObject so it can
 * emit the error signal. Its three collaborators are plain pointers given through setDependencies.
 * The static helpers expose the column names and the column-value pairs, which the write paths use
 * and which need no connection. RelatedData carries what a row needs from other tables between the
 * read helpers and the row parser.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IChamberDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/IRecordingDatabaseConnection.h"
#include "Domain/Api/IRecordsetDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPair>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLRECORDINGDATABASECONNECTION)

// The recordings (table recording) and the members of meta recordings
// (meta_recording_has_recording). A recording's signals and record sets belong to the record-set
// repository, its chamber's custom signal names to the chamber repository.
class SqlRecordingDatabaseConnection : public QObject,
                                       public domain::api::IRecordingDatabaseConnection,
                                       public domain::api::IInitializing,
                                       public RepositorySupport<SqlRecordingDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IRecordingDatabaseConnection quorin::domain::api::IInitializing)

public:
    using RecordingPropertyValuePair = QPair<domain::types::RecordingProperty, QVariant>;

    // Nothing is usable until setDependencies has received three non-null collaborators.
    explicit SqlRecordingDatabaseConnection(QObject* parent = nullptr);

    // This returns areDependenciesSet, so the caller learns at once whether any pointer was null.
    bool setDependencies(domain::api::ISqlConnection* connection, domain::api::IChamberDatabaseConnection* chamber,
                         domain::api::IRecordsetDatabaseConnection* recordset);
    bool areDependenciesSet() const;
    bool initialize() override;

    bool addRecording(domain::types::RecordingData& recording) override;
    QList<QSharedPointer<domain::types::RecordingData>> getAllRecordingData() override;
    QSharedPointer<domain::types::RecordingData> getRecordingData(const domain::types::RecordingId& id) override;
    domain::types::RecordingId getActiveRecording(const domain::types::ChamberId& id) override;
    QVariant getRecordingProperty(const domain::types::RecordingId& id,
                                  domain::types::RecordingProperty property) override;
    bool hasRecordings(const domain::types::ChamberId& id) override;
    bool setRecordingProperty(const domain::types::RecordingData& recording,
                              domain::types::RecordingProperty property) override;
    // The value is converted per column before binding. A value that cannot be stored is refused
    // with the error signal EXECUTION_FAILED.
    bool setRecordingProperty(const domain::types::RecordingId& id, domain::types::RecordingProperty property,
                              const QVariant& value) override;
    bool updateRecordingProperties(const domain::types::RecordingData& recording) override;
    bool deleteRecording(const domain::types::RecordingId& id) override;
    bool archiveRecording(const domain::types::RecordingId& id) override;
    bool restoreRecording(const domain::types::RecordingId& id) override;
    QList<domain::types::RecordingId> getMetaRecordingSubRecordings(const domain::types::RecordingId& id) override;
    bool setMetaRecordingSubRecordings(const domain::types::RecordingId& id,
                                       const QList<domain::types::RecordingId>& members) override;
    bool deleteMetaRecordingSubRecordings(const domain::types::RecordingId& id) override;

    // The names are in the fixed read order that the row indexes rely on.
    static QStringList getRecordingColumnNames();
    // ID is not in the result; getPropertyValue answers for it separately.
    static QList<RecordingPropertyValuePair> createPropertyValuePairs(const domain::types::RecordingData& recording);
    static QVariant getPropertyValue(const domain::types::RecordingData& recording,
                                     domain::types::RecordingProperty property);

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    // What a recording row needs from other tables, read for one recording or for all at once.
    struct RelatedData
    {
        // The outer key is the recording and the inner key is the signal id as an int.
        QMap<domain::types::RecordingId, QMap<int, domain::types::ChamberSignal>> recordedSignals;
        QMap<domain::types::RecordingId, QList<domain::types::RecordingId>> members;
        // The key is the chamber id as an int, with -1 for rows whose chamber column is NULL.
        QMap<int, QMap<domain::types::SignalId, QString>> customNamesOfChamber;
    };

    QSharedPointer<domain::types::RecordingData> parseRecordingDataRow(const QList<QVariant>& row, int columnCount,
                                                                       const RelatedData& related);
    RelatedData readRelatedData(const domain::types::RecordingId& id, int chamberId);
    RelatedData readAllRelatedData();
    QSharedPointer<domain::api::ISqlQuery> deleteMembersStatement(const domain::types::RecordingId& id) const;
    // This does not check dependencies itself, so callers check them first.
    bool recordingExists(const domain::types::RecordingId& id);

    // None of these are owned; they must outlive this object.
    domain::api::ISqlConnection* sql_ = nullptr;
    domain::api::IChamberDatabaseConnection* chamber_ = nullptr;
    domain::api::IRecordsetDatabaseConnection* recordset_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
