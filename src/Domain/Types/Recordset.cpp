/*
 * Builds record sets, looks up the tolerance range of one signal among their values, and compares
 * record sets field by field.
 */
#include "Domain/Types/Recordset.h"

#include <tuple>

namespace quorin::domain::types {

Recordset::Recordset(const RecordsetId& id, const RecordingId& recordingId, const QDateTime& recordTime,
                     const QList<SignalValuePair>& values, bool retrievedFromChamber,
                     const RecordsetComment& comment, RecordsetAlarm::Alarm alarm, const QString& cameraImagePath,
                     ChamberOperationMode::Mode chamberMode)
    : id_(id), recordingId_(recordingId), recordTime_(recordTime), values_(values),
      retrievedFromChamber_(retrievedFromChamber), comment_(comment), alarm_(alarm),
      cameraImagePath_(cameraImagePath), chamberMode_(chamberMode)
{
}

// Scans values_ in order and returns the first match, so if two pairs carry the same signal id,
// the earlier pair's range wins. With no match, a default-built range is returned.
ToleranceRange Recordset::getToleranceRange(const SignalId& signalId) const
{
    for (const SignalValuePair& pair : values_) {
        if (pair.getSignalId() == signalId)
            return pair.getToleranceRange();
    }
    return ToleranceRange();
}

// std::tie compares all nine fields with each member's own ==. values_ is compared as an ordered
// list of SignalValuePair, whose == looks only at the signal id and the value, so old values and
// tolerance ranges do not affect the result.
bool operator==(const Recordset& lhs, const Recordset& rhs)
{
    return std::tie(lhs.id_, lhs.recordingId_, lhs.recordTime_, lhs.values_, lhs.retrievedFromChamber_,
                    lhs.comment_, lhs.alarm_, lhs.cameraImagePath_, lhs.chamberMode_)
        == std::tie(rhs.id_, rhs.recordingId_, rhs.recordTime_, rhs.values_, rhs.retrievedFromChamber_,
                    rhs.comment_, rhs.alarm_, rhs.cameraImagePath_, rhs.chamberMode_);
}

} // namespace quorin::domain::types
