/*
 * Recordset bundles the values of one moment of a recording with its comment, alarm state, camera
 * image path and chamber mode. The values are a list of SignalValuePair, so a lookup by signal
 * such as getToleranceRange is a linear scan. Record time, the retrieved flag, the alarm and the
 * chamber mode have no setters and are fixed at construction. The id, recording id, values,
 * comment and image path can be replaced later.
 */
#pragma once

#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/RecordingId.h"
#include "Domain/Types/RecordsetComment.h"
#include "Domain/Types/RecordsetId.h"
#include "Domain/Types/SignalValuePair.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// One row of measured values of a recording.
class Recordset
{
public:
    // A default record set has no alarm, an unknown chamber mode and is not marked as retrieved
    // from the chamber.
    Recordset() = default;
    Recordset(const RecordsetId& id, const RecordingId& recordingId, const QDateTime& recordTime,
              const QList<SignalValuePair>& values, bool retrievedFromChamber, const RecordsetComment& comment,
              RecordsetAlarm::Alarm alarm, const QString& cameraImagePath, ChamberOperationMode::Mode chamberMode);

    RecordsetId getId() const { return id_; }
    RecordingId getRecordingId() const { return recordingId_; }
    QDateTime getRecordTime() const { return recordTime_; }
    // Returns a copy; changes go back only through setValues.
    QList<SignalValuePair> getValues() const { return values_; }
    bool isRetrievedFromChamber() const { return retrievedFromChamber_; }
    RecordsetComment getComment() const { return comment_; }
    RecordsetAlarm::Alarm getAlarm() const { return alarm_; }
    QString getCameraImagePath() const { return cameraImagePath_; }
    ChamberOperationMode::Mode getChamberMode() const { return chamberMode_; }

    void setId(const RecordsetId& id) { id_ = id; }
    void setRecordingId(const RecordingId& recordingId) { recordingId_ = recordingId; }
    void setValues(const QList<SignalValuePair>& values) { values_ = values; }
    // Stores the comment as given; its own record set id is not changed to match id_.
    void setComment(const RecordsetComment& comment) { comment_ = comment; }
    void setCameraImagePath(const QString& path) { cameraImagePath_ = path; }

    // The range attached to that signal's value, or an invalid range.
    ToleranceRange getToleranceRange(const SignalId& signalId) const;

    // Compares every field, including the comment and the image path.
    friend bool operator==(const Recordset& lhs, const Recordset& rhs);
    friend bool operator!=(const Recordset& lhs, const Recordset& rhs) { return !(lhs == rhs); }

private:
    RecordsetId id_;
    RecordingId recordingId_;
    QDateTime recordTime_;
    // The order matters: equal values in a different order make two record sets unequal.
    QList<SignalValuePair> values_;
    bool retrievedFromChamber_ = false;
    RecordsetComment comment_;
    RecordsetAlarm::Alarm alarm_ = RecordsetAlarm::NO_ALARM;
    QString cameraImagePath_;
    ChamberOperationMode::Mode chamberMode_ = ChamberOperationMode::UNKNOWN_MODE;
};

} // namespace quorin::domain::types

// Lets a Recordset be held in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::Recordset)
