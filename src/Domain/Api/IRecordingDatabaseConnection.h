#pragma once

#include "Domain/Types/ChamberId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/RecordingData.h"
#include "Domain/Types/RecordingId.h"

#include <QList>
#include <QSharedPointer>
#include <QVariant>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of recordings and meta recordings.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IRecordingDatabaseConnection
{
public:
    virtual ~IRecordingDatabaseConnection() = default;

    // The recording, its value-column mapping and its members, all or nothing; the new id is
    // written into the record (0 on failure).
    virtual bool addRecording(types::RecordingData& recording) = 0;
    virtual QList<QSharedPointer<types::RecordingData>> getAllRecordingData() = 0;
    virtual QSharedPointer<types::RecordingData> getRecordingData(const types::RecordingId& id) = 0;
    virtual types::RecordingId getActiveRecording(const types::ChamberId& id) = 0;
    virtual QVariant getRecordingProperty(const types::RecordingId& id, types::RecordingProperty property) = 0;
    virtual bool hasRecordings(const types::ChamberId& id) = 0;
    virtual bool setRecordingProperty(const types::RecordingData& recording, types::RecordingProperty property) = 0;
    virtual bool setRecordingProperty(const types::RecordingId& id, types::RecordingProperty property,
                                      const QVariant& value) = 0;
    virtual bool updateRecordingProperties(const types::RecordingData& recording) = 0;
    // The recording with its record sets, comments, mapping and meta links, all or nothing.
    virtual bool deleteRecording(const types::RecordingId& id) = 0;
    virtual bool archiveRecording(const types::RecordingId& id) = 0;
    virtual bool restoreRecording(const types::RecordingId& id) = 0;
    virtual QList<types::RecordingId> getMetaRecordingSubRecordings(const types::RecordingId& id) = 0;
    virtual bool setMetaRecordingSubRecordings(const types::RecordingId& id,
                                               const QList<types::RecordingId>& members) = 0;
    virtual bool deleteMetaRecordingSubRecordings(const types::RecordingId& id) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IRecordingDatabaseConnection, "domain::api::IRecordingDatabaseConnection")
