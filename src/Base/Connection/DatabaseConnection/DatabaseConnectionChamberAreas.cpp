// The facade's chamber areas (chambers, configuration, programs, recordings, record sets, rooms):
// each call goes to the repository of its area.
#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRecordingDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlRoomDatabaseConnection.h"

namespace quorin::base::connection::databaseconnection {

using namespace domain::types;

// Chamber-area calls start here. Each one dereferences chamber_ without a check, so that member
// must be set before any call, and the repository's result comes back unchanged. The reference is
// non-const, so the repository can write into the caller's ChamberData, for example to fill in
// fields after the insert.
bool DatabaseConnection::addChamber(ChamberData& chamber)
{
    return chamber_->addChamber(chamber);
}

// The withRoomPosition flag is passed through unchanged. The facade adds no filtering, caching or
// locking of its own around the list it returns.
QList<QSharedPointer<ChamberData>> DatabaseConnection::getAllChamberData(bool withRoomPosition)
{
    return chamber_->getAllChamberData(withRoomPosition);
}

// This overload of the chamber lookup takes a ChamberId and goes to chamber_. Any empty or null
// shared pointer for an unknown id comes from the repository, not from this forward.
QSharedPointer<ChamberData> DatabaseConnection::getChamberData(const ChamberId& id, bool withRoomPosition)
{
    return chamber_->getChamberData(id, withRoomPosition);
}

QVariant DatabaseConnection::getChamberProperty(const ChamberId& id, ChamberProperty property)
{
    return chamber_->getChamberProperty(id, property);
}

// This is one of three getChamberSignals overloads, and the C++ argument type picks the
// repository. A ChamberId goes to chamber_, while a ChamberTypeId or a list of SignalIds goes to
// configuration_.
QMap<int, ChamberSignal> DatabaseConnection::getChamberSignals(const ChamberId& id)
{
    return chamber_->getChamberSignals(id);
}

bool DatabaseConnection::updateChamber(const ChamberData& chamber, bool withRoomPosition)
{
    return chamber_->updateChamber(chamber, withRoomPosition);
}

// There are two ways to set a property. This form passes a whole ChamberData, from which the
// repository takes the named property. The overload below passes the id and the value separately.
bool DatabaseConnection::setChamberProperty(const ChamberData& chamber, ChamberProperty property)
{
    return chamber_->setChamberProperty(chamber, property);
}

bool DatabaseConnection::setChamberProperty(const ChamberId& id, ChamberProperty property, const QVariant& value)
{
    return chamber_->setChamberProperty(id, property, value);
}

// This call returns void, so callers of the facade get no success or failure result for storing
// custom signal names.
void DatabaseConnection::setChamberCustomSignalNames(const ChamberId& id, const QMap<SignalId, QString>& names)
{
    chamber_->setChamberCustomSignalNames(id, names);
}

QMap<SignalId, QString> DatabaseConnection::getChamberCustomSignalNames(const ChamberId& id)
{
    return chamber_->getChamberCustomSignalNames(id);
}

bool DatabaseConnection::deleteChamber(const ChamberId& id)
{
    return chamber_->deleteChamber(id);
}

bool DatabaseConnection::archiveChamber(const ChamberId& id)
{
    return chamber_->archiveChamber(id);
}

bool DatabaseConnection::restoreChamber(const ChamberId& id)
{
    return chamber_->restoreChamber(id);
}

// Two overloads share this name and both go to chamber_. The second argument decides the lookup
// key: a ChamberId here, a RecordingId in the next overload. Both pass the point in time and the
// caller's signal map through as they are.
QMap<SignalId, ToleranceRange> DatabaseConnection::getToleranceRanges(const QDateTime& at, const ChamberId& id, const QMap<int, ChamberSignal>& signalMap)
{
    return chamber_->getToleranceRanges(at, id, signalMap);
}

QMap<SignalId, ToleranceRange> DatabaseConnection::getToleranceRanges(const QDateTime& at, const RecordingId& id, const QMap<int, ChamberSignal>& signalMap)
{
    return chamber_->getToleranceRanges(at, id, signalMap);
}

ToleranceRange DatabaseConnection::getToleranceRange(const QDateTime& at, const ChamberId& id, const SignalId& signal)
{
    return chamber_->getToleranceRange(at, id, signal);
}

// The first argument is named effectiveFrom, unlike the plain "at" of the getters above. It is
// passed through as given, along with the chamber, the signal and the range.
bool DatabaseConnection::setToleranceRange(const QDateTime& effectiveFrom, const ChamberId& id, const SignalId& signal, const ToleranceRange& range)
{
    return chamber_->setToleranceRange(effectiveFrom, id, signal, range);
}

// The subscription queries and changes below, both per chamber and per signal, all go to chamber_.
bool DatabaseConnection::isChamberSubscribed(const ChamberId& id)
{
    return chamber_->isChamberSubscribed(id);
}

QList<SignalId> DatabaseConnection::getSubscribedChamberSignals(const ChamberId& id)
{
    return chamber_->getSubscribedChamberSignals(id);
}

bool DatabaseConnection::isAnyChamberSignalSubscribed(const ChamberId& id, const QList<SignalId>& signalIds)
{
    return chamber_->isAnyChamberSignalSubscribed(id, signalIds);
}

bool DatabaseConnection::isChamberSignalSubscribed(const ChamberId& id, const SignalId& signal)
{
    return chamber_->isChamberSignalSubscribed(id, signal);
}

bool DatabaseConnection::subscribeChamber(const ChamberId& id)
{
    return chamber_->subscribeChamber(id);
}

bool DatabaseConnection::unsubscribeChamber(const ChamberId& id)
{
    return chamber_->unsubscribeChamber(id);
}

// The bulk forms hand the whole id list to the repository in one call rather than looping over
// subscribeChamber here. Any per-id handling and the meaning of the single bool result are
// therefore up to chamber_.
bool DatabaseConnection::bulkSubscribeChambers(const QList<ChamberId>& ids)
{
    return chamber_->bulkSubscribeChambers(ids);
}

bool DatabaseConnection::bulkUnsubscribeChambers(const QList<ChamberId>& ids)
{
    return chamber_->bulkUnsubscribeChambers(ids);
}

bool DatabaseConnection::subscribeChamberSignal(const ChamberId& id, const SignalId& signal)
{
    return chamber_->subscribeChamberSignal(id, signal);
}

bool DatabaseConnection::unsubscribeChamberSignal(const ChamberId& id, const SignalId& signal)
{
    return chamber_->unsubscribeChamberSignal(id, signal);
}

// The per-chamber delay calls take a bool named first. The chamber-type delay lookup further down
// takes a bool named second instead. Each flag is forwarded as given, and nothing here converts
// one into the other.
QMap<SignalId, int> DatabaseConnection::getAllChamberSignalDelaysInSeconds(const ChamberId& id, bool first)
{
    return chamber_->getAllChamberSignalDelaysInSeconds(id, first);
}

int DatabaseConnection::getChamberSignalDelayInSeconds(const ChamberId& id, const SignalId& signal, bool first)
{
    return chamber_->getChamberSignalDelayInSeconds(id, signal, first);
}

bool DatabaseConnection::hasChamberSignalDelay(const ChamberId& id, const SignalId& signal, bool first)
{
    return chamber_->hasChamberSignalDelay(id, signal, first);
}

bool DatabaseConnection::setChamberSignalDelay(const ChamberId& id, const SignalId& signal, bool first, int seconds)
{
    return chamber_->setChamberSignalDelay(id, signal, first, seconds);
}

// Although the key is a RecordingId, this history goes to chamber_ and not to recording_.
ToleranceRangeHistory DatabaseConnection::getToleranceRangeHistory(const RecordingId& id)
{
    return chamber_->getToleranceRangeHistory(id);
}

// Chamber-type and signal definition calls start here. Every one of them goes to configuration_,
// which must be set before use.
QList<ChamberTypeData> DatabaseConnection::getAllChamberTypeData(bool withSignals)
{
    return configuration_->getAllChamberTypeData(withSignals);
}

QList<ChamberTypeData> DatabaseConnection::getAllProgrammableChamberTypeData()
{
    return configuration_->getAllProgrammableChamberTypeData();
}

ChamberTypeData DatabaseConnection::getChamberTypeData(const ChamberTypeId& id, bool withSignals)
{
    return configuration_->getChamberTypeData(id, withSignals);
}

// This getChamberSignals overload takes a ChamberTypeId and goes to configuration_, not chamber_.
// Passing a ChamberId instead selects the chamber_ overload above.
QMap<int, ChamberSignal> DatabaseConnection::getChamberSignals(const ChamberTypeId& id)
{
    return configuration_->getChamberSignals(id);
}

// The returned element type is the ProgrammableSignal declared inside
// IConfigurationDatabaseConnection. The list is returned unchanged, without conversion to
// ChamberSignal.
QList<domain::api::IConfigurationDatabaseConnection::ProgrammableSignal> DatabaseConnection::getTimeProgrammableChamberSignals(const ChamberTypeId& id)
{
    return configuration_->getTimeProgrammableChamberSignals(id);
}

QMap<int, ChamberSignal> DatabaseConnection::getSetpointChamberSignals(const ChamberTypeId& id)
{
    return configuration_->getSetpointChamberSignals(id);
}

// This overload looks up signals by a list of SignalIds rather than by chamber or chamber type.
QMap<int, ChamberSignal> DatabaseConnection::getChamberSignals(const QList<SignalId>& ids)
{
    return configuration_->getChamberSignals(ids);
}

ChamberSignal DatabaseConnection::getChamberSignal(const SignalId& id)
{
    return configuration_->getChamberSignal(id);
}

// The source and destination chamber types are forwarded in the order the caller gives them, so
// swapping the two arguments changes the query sent to the repository.
QMap<SignalId, ChamberSignal> DatabaseConnection::getMatchingSignals(const ChamberTypeId& source, const ChamberTypeId& destination)
{
    return configuration_->getMatchingSignals(source, destination);
}

QMap<int, ChamberSignal> DatabaseConnection::getDataloggerChamberSignal(const ChamberTypeId& id)
{
    return configuration_->getDataloggerChamberSignal(id);
}

// bySetPoint is passed through unchanged. This facade does not choose between the default range by
// set point and the other kind.
DefaultToleranceRange DatabaseConnection::getDefaultToleranceRange(const ChamberTypeId& id, const SignalId& signal, bool bySetPoint)
{
    return configuration_->getDefaultToleranceRange(id, signal, bySetPoint);
}

// The type-level delay flag here is named second. This is the opposite sense to the first flag in
// getChamberSignalDelayInSeconds, so callers must check which meaning they pass.
int DatabaseConnection::getChamberSignalDelay(const ChamberTypeId& id, const SignalId& signal, bool second)
{
    return configuration_->getChamberSignalDelay(id, signal, second);
}

Unit::UnitId DatabaseConnection::getSignalUnitId(const SignalId& signal)
{
    return configuration_->getSignalUnitId(signal);
}

// Room calls start here, and every one of them goes to room_.
QList<Room> DatabaseConnection::getAllRooms()
{
    return room_->getAllRooms();
}

QUrl DatabaseConnection::getRoomImagePath(const RoomId& id)
{
    return room_->getRoomImagePath(id);
}

bool DatabaseConnection::addRoom(Room& room)
{
    return room_->addRoom(room);
}

bool DatabaseConnection::updateRoom(const Room& room)
{
    return room_->updateRoom(room);
}

bool DatabaseConnection::deleteRoom(const RoomId& id)
{
    return room_->deleteRoom(id);
}

// These two calls take a ChamberId but go to room_, not chamber_. The chamber-side
// withRoomPosition flags above are the other route to the same kind of data.
RoomPosition DatabaseConnection::getRoomPosition(const ChamberId& id)
{
    return room_->getRoomPosition(id);
}

bool DatabaseConnection::setRoomPosition(const ChamberId& id, const RoomPosition& position)
{
    return room_->setRoomPosition(id, position);
}

QList<ChamberId> DatabaseConnection::getChambersInRoom(const RoomId& id)
{
    return room_->getChambersInRoom(id);
}

// Program calls start here, and each one goes to program_.
QList<ProgramData> DatabaseConnection::getAllPrograms()
{
    return program_->getAllPrograms();
}

ProgramData DatabaseConnection::getProgram(const ProgramId& id)
{
    return program_->getProgram(id);
}

QString DatabaseConnection::getProgramName(const ProgramId& id)
{
    return program_->getProgramName(id);
}

bool DatabaseConnection::getProgramStateEdited(const ProgramId& id)
{
    return program_->getProgramStateEdited(id);
}

UserId DatabaseConnection::getProgramUserId(const ProgramId& id)
{
    return program_->getProgramUserId(id);
}

ChamberTypeId DatabaseConnection::getProgramChamberTypeId(const ProgramId& id)
{
    return program_->getProgramChamberTypeId(id);
}

bool DatabaseConnection::exportProgram(const ProgramId& id, const QUrl& file)
{
    return program_->exportProgram(id, file);
}

// The ProgramId of the imported program is produced by the repository. The user argument is
// forwarded with the file.
ProgramId DatabaseConnection::importProgram(const QUrl& file, const UserId& user)
{
    return program_->importProgram(file, user);
}

// The reference is non-const, so the repository can write back into the caller's ProgramData.
bool DatabaseConnection::addProgram(ProgramData& program)
{
    return program_->addProgram(program);
}

bool DatabaseConnection::deleteProgram(const ProgramId& id)
{
    return program_->deleteProgram(id);
}

bool DatabaseConnection::updateProgram(const ProgramData& program)
{
    return program_->updateProgram(program);
}

bool DatabaseConnection::updateProgramName(const ProgramId& id, const QString& name)
{
    return program_->updateProgramName(id, name);
}

ProgramId DatabaseConnection::findProgramByName(const QString& name)
{
    return program_->findProgramByName(name);
}

bool DatabaseConnection::isProgramIdValid(const ProgramId& id)
{
    return program_->isProgramIdValid(id);
}

ProgramData::Type DatabaseConnection::getProgramType(const ProgramId& id)
{
    return program_->getProgramType(id);
}

bool DatabaseConnection::hasSubPrograms(const ProgramId& id)
{
    return program_->hasSubPrograms(id);
}

bool DatabaseConnection::containsProgramStepRepetitions(const ProgramStepRepetition& repetition)
{
    return program_->containsProgramStepRepetitions(repetition);
}

bool DatabaseConnection::addProgramStep(ProgramStep& step)
{
    return program_->addProgramStep(step);
}

// The steps list is taken by non-const reference and passed on as is, so the repository can change
// the caller's list in place.
bool DatabaseConnection::updateProgramSteps(const ProgramId& id, QList<ProgramStep>& steps)
{
    return program_->updateProgramSteps(id, steps);
}

QList<ProgramStep> DatabaseConnection::getProgramSteps(const ProgramId& id)
{
    return program_->getProgramSteps(id);
}

bool DatabaseConnection::addProgramStepRepetition(ProgramStepRepetition& repetition)
{
    return program_->addProgramStepRepetition(repetition);
}

// As with the steps, the repetitions list is passed by non-const reference and can be changed by
// the repository.
bool DatabaseConnection::updateProgramStepRepetitions(const ProgramId& id, QList<ProgramStepRepetition>& repetitions)
{
    return program_->updateProgramStepRepetitions(id, repetitions);
}

bool DatabaseConnection::deleteProgramStepRepetition(const ProgramStepRepetitionId& id)
{
    return program_->deleteProgramStepRepetition(id);
}

bool DatabaseConnection::updateProgramStepRepetition(const ProgramStepRepetition& repetition)
{
    return program_->updateProgramStepRepetition(repetition);
}

QList<ProgramStepRepetition> DatabaseConnection::getProgramStepRepetitions(const ProgramId& id)
{
    return program_->getProgramStepRepetitions(id);
}

// The repetition is looked up by its start and end ProgramSectionIds, forwarded in that order.
ProgramStepRepetition DatabaseConnection::getProgramStepRepetition(const ProgramSectionId& start,
                                                                   const ProgramSectionId& end)
{
    return program_->getProgramStepRepetition(start, end);
}

// Recording calls start here and go to recording_. The non-const reference lets the repository
// write back into the caller's RecordingData.
bool DatabaseConnection::addRecording(RecordingData& recording)
{
    return recording_->addRecording(recording);
}

QList<QSharedPointer<RecordingData>> DatabaseConnection::getAllRecordingData()
{
    return recording_->getAllRecordingData();
}

QSharedPointer<RecordingData> DatabaseConnection::getRecordingData(const RecordingId& id)
{
    return recording_->getRecordingData(id);
}

RecordingId DatabaseConnection::getActiveRecording(const ChamberId& id)
{
    return recording_->getActiveRecording(id);
}

QVariant DatabaseConnection::getRecordingProperty(const RecordingId& id, RecordingProperty property)
{
    return recording_->getRecordingProperty(id, property);
}

bool DatabaseConnection::hasRecordings(const ChamberId& id)
{
    return recording_->hasRecordings(id);
}

// There are two ways to set a property. This form takes the property from a whole RecordingData.
// The next overload takes the id and the value separately.
bool DatabaseConnection::setRecordingProperty(const RecordingData& recording, RecordingProperty property)
{
    return recording_->setRecordingProperty(recording, property);
}

bool DatabaseConnection::setRecordingProperty(const RecordingId& id, RecordingProperty property, const QVariant& value)
{
    return recording_->setRecordingProperty(id, property, value);
}

bool DatabaseConnection::updateRecordingProperties(const RecordingData& recording)
{
    return recording_->updateRecordingProperties(recording);
}

bool DatabaseConnection::deleteRecording(const RecordingId& id)
{
    return recording_->deleteRecording(id);
}

bool DatabaseConnection::archiveRecording(const RecordingId& id)
{
    return recording_->archiveRecording(id);
}

bool DatabaseConnection::restoreRecording(const RecordingId& id)
{
    return recording_->restoreRecording(id);
}

// The three meta-recording calls read, replace or delete the list of sub-recordings stored under
// one RecordingId. The member list passed to the setter goes on unchanged.
QList<RecordingId> DatabaseConnection::getMetaRecordingSubRecordings(const RecordingId& id)
{
    return recording_->getMetaRecordingSubRecordings(id);
}

bool DatabaseConnection::setMetaRecordingSubRecordings(const RecordingId& id, const QList<RecordingId>& members)
{
    return recording_->setMetaRecordingSubRecordings(id, members);
}

bool DatabaseConnection::deleteMetaRecordingSubRecordings(const RecordingId& id)
{
    return recording_->deleteMetaRecordingSubRecordings(id);
}

// Record set calls start here and go to recordset_. The non-const reference lets the repository
// write into the caller's Recordset.
bool DatabaseConnection::addRecordset(Recordset& recordset)
{
    return recordset_->addRecordset(recordset);
}

bool DatabaseConnection::addRecordsetComment(const RecordsetComment& comment)
{
    return recordset_->addRecordsetComment(comment);
}

bool DatabaseConnection::deleteRecordsetComment(const RecordsetId& id)
{
    return recordset_->deleteRecordsetComment(id);
}

Recordset DatabaseConnection::getRecordset(const RecordsetId& id)
{
    return recordset_->getRecordset(id);
}

// Two paging styles exist for fetching a limited number of record sets. This one counts back n
// record sets from a point in time. The next one counts from a RecordsetId. Both pass n through
// without range checks here.
QList<Recordset> DatabaseConnection::getLatestNRecordsets(const RecordingId& id, int n, const QDateTime& before)
{
    return recordset_->getLatestNRecordsets(id, n, before);
}

QList<Recordset> DatabaseConnection::getNRecordsets(const RecordingId& id, int n, const RecordsetId& before)
{
    return recordset_->getNRecordsets(id, n, before);
}

// Two overloads share this name. This one selects by TimeSpan and the next one by start and count.
// Both forward maxCount as a long long with no clamping in the facade.
QList<Recordset> DatabaseConnection::getRecordsets(const RecordingId& id, const TimeSpan& span, long long maxCount)
{
    return recordset_->getRecordsets(id, span, maxCount);
}

QList<Recordset> DatabaseConnection::getRecordsets(const RecordingId& id, long long start, long long count, long long maxCount)
{
    return recordset_->getRecordsets(id, start, count, maxCount);
}

QList<Recordset> DatabaseConnection::getRecordsetsWithImagePath(const RecordingId& id, const TimeSpan& span, long long maxCount)
{
    return recordset_->getRecordsetsWithImagePath(id, span, maxCount);
}

RecordsetComment DatabaseConnection::getRecordsetComment(const RecordsetId& id)
{
    return recordset_->getRecordsetComment(id);
}

bool DatabaseConnection::deleteRecordset(const RecordsetId& id)
{
    return recordset_->deleteRecordset(id);
}

bool DatabaseConnection::deleteAllRecordsets(const RecordingId& id)
{
    return recordset_->deleteAllRecordsets(id);
}

bool DatabaseConnection::matchSignalRecordsetColumn(const RecordingId& id, const QList<SignalId>& signalIds)
{
    return recordset_->matchSignalRecordsetColumn(id, signalIds);
}

// Although the name mentions recordings, this lookup goes to recordset_, not recording_, as does
// getAllRecordingSignals below.
QMap<int, ChamberSignal> DatabaseConnection::getRecordingSignals(const RecordingId& id)
{
    return recordset_->getRecordingSignals(id);
}

// The list is taken by non-const reference, so the repository can change the caller's record sets
// while queuing them.
bool DatabaseConnection::addRecordsToQuery(QList<Recordset>& recordsets)
{
    return recordset_->addRecordsToQuery(recordsets);
}

// The odd spelling is part of the repository interface, and this forward keeps it as it stands.
long long DatabaseConnection::getRecordsetLenght(const RecordingId& id)
{
    return recordset_->getRecordsetLenght(id);
}

QMap<RecordingId, QMap<int, ChamberSignal>> DatabaseConnection::getAllRecordingSignals()
{
    return recordset_->getAllRecordingSignals();
}

// This call returns void and goes to recordset_, so callers get no result back from it.
void DatabaseConnection::forgetRecording(const RecordingId& id)
{
    recordset_->forgetRecording(id);
}

} // namespace quorin::base::connection::databaseconnection
