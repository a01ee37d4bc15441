/*
 * Registers with Qt's runtime type system each domain value type, several list types and the
 * listed enumerations. Q_DECLARE_METATYPE in each header only names a type at compile time. Queued
 * connections and QVariant lookups by name also need the runtime entry that qRegisterMetaType
 * creates, so registerMetaTypes has to run before the first such signal is emitted.
 */
#include "Domain/Types/MetaTypeRegistration.h"

#include "Domain/Types/ActivityId.h"
#include "Domain/Types/Alarm.h"
#include "Domain/Types/AlarmId.h"
#include "Domain/Types/AlarmStatus.h"
#include "Domain/Types/AlarmType.h"
#include "Domain/Types/BackupCleanupSettings.h"
#include "Domain/Types/BackupScheduleConfiguration.h"
#include "Domain/Types/Camera.h"
#include "Domain/Types/CameraId.h"
#include "Domain/Types/ChamberData.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberOption.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/ChamberTypeData.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/ControlSignal.h"
#include "Domain/Types/ControlSignalId.h"
#include "Domain/Types/ControllerAddress.h"
#include "Domain/Types/ControllerAddressId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/DefaultToleranceRange.h"
#include "Domain/Types/Enumerations.h"
#include "Domain/Types/Int10.h"
#include "Domain/Types/MacAddress.h"
#include "Domain/Types/NetworkConfigurations.h"
#include "Domain/Types/ProgramData.h"
#include "Domain/Types/ProgramId.h"
#include "Domain/Types/ProgramSection.h"
#include "Domain/Types/ProgramSectionEvent.h"
#include "Domain/Types/ProgramSectionId.h"
#include "Domain/Types/ProgramStep.h"
#include "Domain/Types/ProgramStepId.h"
#include "Domain/Types/ProgramStepRepetition.h"
#include "Domain/Types/ProgramStepRepetitionId.h"
#include "Domain/Types/ProtocolEntry.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/RecordingData.h"
#include "Domain/Types/RecordingId.h"
#include "Domain/Types/Recordset.h"
#include "Domain/Types/RecordsetComment.h"
#include "Domain/Types/RecordsetId.h"
#include "Domain/Types/ReportConfiguration.h"
#include "Domain/Types/Room.h"
#include "Domain/Types/RoomId.h"
#include "Domain/Types/RoomPosition.h"
#include "Domain/Types/SecurityQuestionAnswer.h"
#include "Domain/Types/ShortDescription.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/SignalValuePair.h"
#include "Domain/Types/SmtpConfiguration.h"
#include "Domain/Types/TimeSpan.h"
#include "Domain/Types/ToleranceRange.h"
#include "Domain/Types/UnitValue.h"
#include "Domain/Types/UserData.h"
#include "Domain/Types/UserId.h"
#include "Domain/Types/UserPreferences.h"


namespace quorin::domain::types {

// A new value type needs both a Q_DECLARE_METATYPE beside its declaration and a line in this list.
// Otherwise Qt warns when a queued signal carrying it is emitted and does not deliver that call.
void registerMetaTypes()
{
    qRegisterMetaType<ActivityId>();
    qRegisterMetaType<Alarm>();
    qRegisterMetaType<AlarmId>();
    qRegisterMetaType<BackupCleanupSettings>();
    qRegisterMetaType<BackupScheduleConfiguration>();
    qRegisterMetaType<Camera>();
    qRegisterMetaType<CameraId>();
    qRegisterMetaType<ChamberData>();
    qRegisterMetaType<ChamberId>();
    qRegisterMetaType<ChamberOption>();
    qRegisterMetaType<ChamberProtocol>();
    qRegisterMetaType<ChamberSignal>();
    qRegisterMetaType<ChamberTypeData>();
    qRegisterMetaType<ChamberTypeId>();
    qRegisterMetaType<ControlSignal>();
    qRegisterMetaType<ControlSignalId>();
    qRegisterMetaType<ControllerAddress>();
    qRegisterMetaType<ControllerAddressId>();
    // DatabaseConnectionError has no meta-object of its own. This entry, backed by its
    // Q_DECLARE_METATYPE, is what lets the error signals queue it.
    qRegisterMetaType<DatabaseConnectionError>();
    qRegisterMetaType<DefaultToleranceRange>();
    qRegisterMetaType<FileFormat>();
    qRegisterMetaType<Int10>();
    qRegisterMetaType<MacAddress>();
    qRegisterMetaType<ProgramData>();
    qRegisterMetaType<ProgramId>();
    qRegisterMetaType<ProgramSection>();
    qRegisterMetaType<ProgramSectionEvent>();
    qRegisterMetaType<ProgramSectionId>();
    qRegisterMetaType<ProgramStep>();
    qRegisterMetaType<ProgramStepId>();
    qRegisterMetaType<ProgramStepRepetition>();
    qRegisterMetaType<ProgramStepRepetitionId>();
    qRegisterMetaType<ProtocolEntry>();
    // The two network configurations are registered one by one because each derived class has its
    // own Q_DECLARE_METATYPE. Their shared base class has none and is not registered.
    qRegisterMetaType<QuorinNetworkConfiguration>();
    qRegisterMetaType<RecordingData>();
    qRegisterMetaType<RecordingId>();
    qRegisterMetaType<Recordset>();
    qRegisterMetaType<RecordsetComment>();
    qRegisterMetaType<RecordsetId>();
    qRegisterMetaType<ReportConfiguration>();
    qRegisterMetaType<RodovOzeNetworkConfiguration>();
    qRegisterMetaType<Room>();
    qRegisterMetaType<RoomId>();
    qRegisterMetaType<RoomPosition>();
    qRegisterMetaType<SecurityQuestionAnswer>();
    qRegisterMetaType<ShortDescription>();
    qRegisterMetaType<SignalId>();
    qRegisterMetaType<SignalValuePair>();
    qRegisterMetaType<SmtpConfiguration>();
    qRegisterMetaType<TimeSpan>();
    qRegisterMetaType<ToleranceRange>();
    qRegisterMetaType<UnitValue>();
    qRegisterMetaType<UserData>();
    qRegisterMetaType<UserId>();
    qRegisterMetaType<UserPreferences>();
    // QList<T> is a metatype distinct from T, so each list type is registered on its own;
    // registering SignalId does not cover QList<SignalId>.
    qRegisterMetaType<QList<SignalId>>();
    qRegisterMetaType<QList<RecordingId>>();
    qRegisterMetaType<QList<ChamberData>>();
    qRegisterMetaType<QList<ChamberTypeData>>();
    qRegisterMetaType<QList<Recordset>>();
    qRegisterMetaType<QList<Alarm>>();
    qRegisterMetaType<QList<ActivityId>>();
    qRegisterMetaType<ComponentId>();
    qRegisterMetaType<UserLevel>();
    qRegisterMetaType<ZadurIvuruzManagementError>();
    // Nested enumerations are registered under their scoped names, just like the top-level types.
    qRegisterMetaType<AlarmType::TypeId>();
    qRegisterMetaType<AlarmStatus::StatusId>();
}

} // namespace quorin::domain::types
