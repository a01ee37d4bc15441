/*
 * Declares the component and activity enumerations, the user levels and one error set, and
 * registers each of them with the namespace meta-object. It also maps each activity enumeration to
 * its component at compile time through ComponentOf. EnumValues asks that meta-object, so a stored
 * number converts back only when it is a declared key. The activity lists number their keys
 * implicitly, so the order of the keys fixes their values.
 */
#pragma once

// The enumerations of quorin::domain::types that live at namespace level. They share one
// meta-object (the namespace's), so that every key converts to text and back, and therefore
// one header.

#include <QMetaEnum>
#include <QMetaType>
#include <QObject>

namespace quorin::domain::types {
// Q_ENUM_NS needs this macro in the same namespace, and moc must process this header for the
// meta-object to exist.
Q_NAMESPACE

// The part of the application an activity belongs to; the high half of an ActivityId.
enum class ComponentId : quint16 {
    // 0 is a real key, so enumFromInteger turns a stored 0 into INVALID rather than into its
    // fallback.
    INVALID = 0,
    CHAMBER_MANAGEMENT = 1,
    RECORDING_MANAGEMENT = 2,
    ACCESS_MANAGEMENT = 3,
    ROOM_MANAGEMENT = 4,
    SOFTWARE_UPDATE = 5,
    PROGRAM_MANAGEMENT = 6,
    BACKUP_RESTORE = 7,
    PROTOCOL_MANAGEMENT = 8,
    REPORT_MANAGEMENT = 9,
    SMTP_CONNECTION = 10,
    ALARM_MANAGEMENT = 11,
    ALARM_KIT_MANAGEMENT = 12,
    ALARM_CENTER_MANAGEMENT = 13,
    // GUI sits apart at 255, and the numbers 14 to 254 are no key:
    // EnumValues<ComponentId>::contains(14) is false, so enumFromInteger returns its fallback for
    // them.
    GUI = 255,
};
// Q_ENUM_NS records each key with its number, which is what lets QMetaEnum convert ComponentId to
// text and back.
Q_ENUM_NS(ComponentId)

// Activities of each component are numbered from 1; LAST_VALUE is one past the last one.
enum class ChamberManagementActivityId : quint16 {
    // Only the first key has a number written out and the rest count up by one, so
    // CHANGE_CHAMBER_SIGNAL_DELAY is 20. Inserting a key mid-list renumbers every key after it.
    CREATE_CHAMBER = 1,
    CHANGE_CHAMBER_CONFIGURATION,
    DELETE_CHAMBER,
    ARCHIVE_CHAMBER,
    FETCH_ARCHIVED_CHAMBER,
    RESTORE_ARCHIVED_CHAMBER,
    CHANGE_CHAMBER_ACTIVATION,
    CHECK_ACCESSABILITY_OF_CHAMBER,
    WRITE_SETPOINT,
    WRITE_SETPOINT_WITHOUT_COMMENT,
    WRITE_IO,
    WRITE_ACTOR,
    RENAME_IO,
    COLLECT_CURRENT_VALUES,
    RESTORE_DATA_FROM_CHAMBER,
    CHANGE_CHAMBER_MAC_ADDRESS,
    RESTORE_CHAMBER,
    CHANGE_CHAMBER_SUBSCRIPTION,
    CHANGE_CHAMBER_SIGNAL_SUBSCRIPTION,
    CHANGE_CHAMBER_SIGNAL_DELAY,
    // LAST_VALUE is 21 here and is itself a meta-enum key, so EnumValues accepts 21 and
    // enumFromInteger yields LAST_VALUE for it, not the fallback.
    LAST_VALUE,
};
Q_ENUM_NS(ChamberManagementActivityId)

enum class RecordingManagementActivityId : quint16 {
    // The OWN, LE and ANY variants of each action are consecutive: ARCHIVE_OWN_RECORDING is 2,
    // ARCHIVE_LE_RECORDING is 3 and ARCHIVE_ANY_RECORDING is 4.
    CREATE_RECORDING = 1,
    ARCHIVE_OWN_RECORDING,
    ARCHIVE_LE_RECORDING,
    ARCHIVE_ANY_RECORDING,
    DELETE_OWN_RECORDING,
    DELETE_LE_RECORDING,
    DELETE_ANY_RECORDING,
    CHANGE_OWN_RECORDING_NAME,
    CHANGE_LE_RECORDING_NAME,
    CHANGE_ANY_RECORDING_NAME,
    CHANGE_OWN_RECORDING_INTERVAL,
    CHANGE_LE_RECORDING_INTERVAL,
    CHANGE_ANY_RECORDING_INTERVAL,
    CHANGE_OWN_RECORDING_ADDITIONAL_INFO,
    CHANGE_LE_RECORDING_ADDITIONAL_INFO,
    CHANGE_ANY_RECORDING_ADDITIONAL_INFO,
    CHANGE_OWN_RECORDING_FREETEXT,
    CHANGE_LE_RECORDING_FREETEXT,
    CHANGE_ANY_RECORDING_FREETEXT,
    START_OWN_RECORDING,
    START_LE_RECORDING,
    START_ANY_RECORDING,
    STOP_OWN_RECORDING,
    STOP_LE_RECORDING,
    STOP_ANY_RECORDING,
    RECORD_WITH_MSEC_INTERVAL,
    START_QUICK_RECORDING,
    DELETE_OWN_RECORDSET_COMMENT,
    DELETE_LE_RECORDSET_COMMENT,
    DELETE_ANY_RECORDSET_COMMENT,
    RESTORE_OWN_RECORDING,
    RESTORE_LE_RECORDING,
    RESTORE_ANY_RECORDING,
    SHOWDATA_OWN_RECORDING,
    SHOWDATA_LE_RECORDING,
    SHOWDATA_ANY_RECORDING,
    CHANGE_OWN_CREATE_REPORT_ON_STOP,
    CHANGE_LE_CREATE_REPORT_ON_STOP,
    CHANGE_ANY_CREATE_REPORT_ON_STOP,
    CHANGE_QUICK_RECORDING_CONFIG,
    // Forty activities, so LAST_VALUE is 41.
    LAST_VALUE,
};
Q_ENUM_NS(RecordingManagementActivityId)

enum class AccessManagementActivityId : quint16 {
    CREATE_USER = 1,
    DELETE_USER,
    RENAME_USER,
    ASSIGN_USER_LEVEL,
    ASSIGN_SERVICE_LEVEL,
    DEACTIVATE_ACCESS_CONTROL,
    REACTIVATE_ACCESS_CONTROL,
    CHANGE_OWN_PASSWORD,
    RESET_USER_PASSWORD,
    RESET_SERVICE_PASSWORD,
    LOCK_SCREEN,
    UNLOCK_OWN_SCREENLOCK,
    UNLOCK_ANY_SCREENLOCK,
    CONFIGURE_AUTO_SCREENLOCK_TIME,
    SHUTDOWN_SOFTWARE_INACTIVE,
    SHUTDOWN_SOFTWARE_ACTIVE,
    SET_PASSWORD_VALIDITY_PERIOD,
    UNBAN_USER,
    CHANGE_GENERAL_PREFERENCES,
    CHANGE_SECURITY_QUESTIONS,
    TOGGLE_SECURITY_QUESTIONS,
    RESET_PASSWORD_VIA_SECURITY_QUESTIONS,
    // Twenty-two activities, so LAST_VALUE is 23.
    LAST_VALUE,
};
Q_ENUM_NS(AccessManagementActivityId)

enum class RoomManagementActivityId : quint16 {
    CREATE_ROOM = 1,
    DELETE_ROOM,
    PLACE_CHAMBER_IN_ROOM,
    MOVE_CHAMBER_IN_ROOM,
    // Four activities numbered 1 to 4, so LAST_VALUE is 5.
    LAST_VALUE,
};
Q_ENUM_NS(RoomManagementActivityId)

enum class SoftwareUpdateManagementActivityId : quint16 {
    UPDATE_SOFTWARE = 1,
    AUTO_UPDATE_SOFTWARE,
    VIEW_SOFTWARE_VERSION,
    // Three activities, so LAST_VALUE is 4.
    LAST_VALUE,
};
Q_ENUM_NS(SoftwareUpdateManagementActivityId)

enum class ProgramManagementActivityId : quint16 {
    // The longest component list: CREATE_PROGRAM is 1, CHANGE_NORM_PROGRAM is 50 and LAST_VALUE is
    // 51, with every value in between implicit.
    CREATE_PROGRAM = 1,
    MODIFY_OWN_PROGRAM,
    MODIFY_LE_PROGRAM,
    MODIFY_ANY_PROGRAM,
    DELETE_OWN_PROGRAM,
    DELETE_LE_PROGRAM,
    DELETE_ANY_PROGRAM,
    COPY_PROGRAM,
    CREATE_NESTED_LOOP,
    CREATE_CONDITIONAL_WAITING_POINT,
    ADD_SUB_PROGRAM,
    CHANGE_SUB_PROGRAM,
    START_SIMULTANEOUS_RECORDING,
    START_SIMULTANEOUS_QUICK_RECORDING,
    STOP_SIMULTANEOUS_RECORDING_AUTOMATICALLY,
    ADD_INFOTEXT,
    CHANGE_OWN_INFOTEXT,
    CHANGE_LE_INFOTEXT,
    CHANGE_ANY_INFOTEXT,
    INSERT_PROGRAM_SECTION,
    DELETE_PROGRAM_SECTION,
    MOVE_PROGRAM_SECTION,
    COPY_PROGRAM_SECTION,
    SET_END_MODE,
    SET_PROGRAM_SECTION_TOLERANCE_RANGE,
    SET_PROGRAM_TOLERANCE_RANGE,
    SET_TOLERANCE_RANGE_ACTIVATION_STATE,
    SET_PROGRAM_SECTION_TRANSITION_TYPE,
    LOAD_PROGRAM,
    INTERPRET_PROGRAM,
    PAUSE_OWN_INTERPRETED_PROGRAM,
    PAUSE_LE_INTERPRETED_PROGRAM,
    PAUSE_ANY_INTERPRETED_PROGRAM,
    RESUME_OWN_INTERPRETED_PROGRAM,
    RESUME_LE_INTERPRETED_PROGRAM,
    RESUME_ANY_INTERPRETED_PROGRAM,
    START_PROGRAM_ON_MULTIPLE_CHAMBERS,
    DELAY_PROGRAM_START,
    SET_PROGRAM_START_SECTION,
    ADD_PROGRAM_EVENT,
    START_PROGRAM,
    DELETE_PROGRAM,
    TRANSFER_PROGRAM_VIA_MODBUS,
    TRANSFER_PROGRAM,
    TRANSFER_MULTIPLE_PROGRAMS_TO_CHAMBER,
    TRANSFER_PROGRAM_TO_MULTIPLE_CHAMBERS,
    CREATE_WEEKLY_PROGRAM,
    CHANGE_WEEKLY_PROGRAM,
    DELETE_NORM_PROGRAM,
    CHANGE_NORM_PROGRAM,
    LAST_VALUE,
};
Q_ENUM_NS(ProgramManagementActivityId)

enum class BackupRestoreManagementActivityId : quint16 {
    BACKUP_DATABASE = 1,
    RESTORE_DATABASE,
    // The backup, protocol, report and alarm lists each hold two activities, so their LAST_VALUE
    // is 3.
    LAST_VALUE,
};
Q_ENUM_NS(BackupRestoreManagementActivityId)

enum class ProtocolManagementActivityId : quint16 {
    FETCH_OWN_ENTRIES = 1,
    FETCH_LE_ENTRIES,
    LAST_VALUE,
};
Q_ENUM_NS(ProtocolManagementActivityId)

enum class ReportManagementActivityId : quint16 {
    CHOOSE_PATH = 1,
    CHANGE_REPORT_CONFIG,
    LAST_VALUE,
};
Q_ENUM_NS(ReportManagementActivityId)

enum class SmtpConnectionActivityId : quint16 {
    CHANGE_SMTP_CONFIG = 1,
    CHANGE_AC_SMTP_CONFIG,
    ADD_MAIL_RECIPIENT,
    REMOVE_MAIL_RECIPIENT,
    // Four activities, so LAST_VALUE is 5.
    LAST_VALUE,
};
Q_ENUM_NS(SmtpConnectionActivityId)

enum class AlarmManagementActivityId : quint16 {
    CHANGE_ALARM_CONFIG = 1,
    MUTE_ALARM_ESCALATION,
    LAST_VALUE,
};
Q_ENUM_NS(AlarmManagementActivityId)

enum class RodovOzeManagementActivityId : quint16 {
    // This list and the next share three key names with the same numbers 1 to 3. Each enum class
    // scopes its own keys, and ComponentOf sends the two lists to different components.
    CHANGE_NETWORK_CONFIGURATION = 1,
    CHANGE_NUM_CONNECTION_ATTEMPTS,
    CHANGE_CONNECTION_ACTIVATION,
    CHANGE_TEST_ACTIVATION,
    LAST_VALUE,
};
Q_ENUM_NS(RodovOzeManagementActivityId)

enum class ZadurIvuruzManagementActivityId : quint16 {
    CHANGE_NETWORK_CONFIGURATION = 1,
    CHANGE_NUM_CONNECTION_ATTEMPTS,
    CHANGE_CONNECTION_ACTIVATION,
    REQUEST_CHAMBERS,
    LAST_VALUE,
};
Q_ENUM_NS(ZadurIvuruzManagementActivityId)

// Activities of the user interface are numbered from 0.
enum class GuiActivityId : quint16 {
    // REQUEST_QUORIN_CHAMBERS is 73 and LAST_VALUE is 74. A key shared with a component list need
    // not keep its number: WRITE_SETPOINT is 17 here but 9 in ChamberManagementActivityId.
    CHANGE_ACCESS_CONTROL_ACTIVATION = 0,
    SET_PASSWORD_VALIDITY_PERIOD,
    CHANGE_SCREEN_LOCK_TIMEOUT,
    TOGGLE_SECURITY_QUESTIONS,
    CREATE_USER,
    CHANGE_USER,
    DELETE_USER,
    ASSIGN_SERVICE_LEVEL,
    CHANGE_USER_SERVICE,
    CHANGE_GENERAL_PREFERENCES,
    CREATE_CHAMBER,
    CHANGE_CHAMBER_CONFIGURATION,
    CHANGE_CHAMBER_MAC_ADDRESS,
    DELETE_CHAMBER,
    ARCHIVE_CHAMBER,
    RESTORE_CHAMBER,
    CHANGE_CHAMBER_ACTIVATION,
    WRITE_SETPOINT,
    WRITE_SETPOINT_WITHOUT_COMMENT,
    WRITE_IO,
    WRITE_ACTOR,
    RENAME_IO,
    COLLECT_CURRENT_VALUES,
    CHANGE_CHAMBER_SUBSCRIPTION,
    CHANGE_CHAMBER_SIGNAL_SUBSCRIPTION,
    CHANGE_CHAMBER_SIGNAL_DELAY,
    CREATE_PROGRAM,
    DELETE_PROGRAM,
    START_PROGRAM,
    PAUSE_PROGRAM,
    STOP_PROGRAM,
    MODIFY_OWN_PROGRAM,
    MODIFY_LE_PROGRAM,
    MODIFY_ANY_PROGRAM,
    CHANGE_PROGRAM_INFOTEXT,
    COPY_PROGRAM,
    CREATE_RECORDING,
    ARCHIVE_RECORDING,
    RESTORE_RECORDING,
    DELETE_RECORDING,
    CHANGE_RECORDING_NAME,
    CHANGE_RECORDING_INTERVAL,
    CHANGE_RECORDING_ADDITIONAL_INFO,
    CHANGE_RECORDING_FREETEXT,
    START_RECORDING,
    STOP_RECORDING,
    START_QUICK_RECORDING,
    DELETE_RECORDSET_COMMENT,
    CHANGE_QUICK_RECORDING_CONFIG,
    CREATE_ROOM,
    DELETE_ROOM,
    PLACE_CHAMBER_IN_ROOM,
    MOVE_CHAMBER_IN_ROOM,
    UPDATE_SOFTWARE,
    AUTO_UPDATE_SOFTWARE,
    VIEW_SOFTWARE_VERSION,
    BACKUP_DATABASE,
    RESTORE_DATABASE,
    CHOOSE_REPORT_PATH,
    CHANGE_REPORT_CONFIG,
    CHANGE_SMTP_CONFIG,
    CHANGE_AC_SMTP_CONFIG,
    ADD_MAIL_RECIPIENT,
    REMOVE_MAIL_RECIPIENT,
    CHANGE_ALARM_CONFIG,
    MUTE_ALARM_ESCALATION,
    CHANGE_RODOVOZE_NETWORK_CONFIGURATION,
    CHANGE_RODOVOZE_NUM_CONNECTION_ATTEMPTS,
    CHANGE_RODOVOZE_CONNECTION_ACTIVATION,
    CHANGE_RODOVOZE_TEST_ACTIVATION,
    CHANGE_ZADURIVURUZ_NETWORK_CONFIGURATION,
    CHANGE_ZADURIVURUZ_NUM_CONNECTION_ATTEMPTS,
    CHANGE_ZADURIVURUZ_CONNECTION_ACTIVATION,
    REQUEST_QUORIN_CHAMBERS,
    LAST_VALUE,
};
Q_ENUM_NS(GuiActivityId)

// The level a user works at; each activity requires a minimum level.
enum class UserLevel : int {
    NO_USER_LEVEL = 0, // an access row or a signal without a level
    // The numbers run from 0 to 6 without gaps, so EnumValues accepts exactly 0 through 6 and
    // enumFromInteger maps 7 or -1 to its fallback.
    BASIC = 1,
    ADVANCED = 2,
    ADMINISTRATOR = 3,
    SERVICE = 4,
    LABORATORY = 5,
    SUPERUSER = 6,
};
Q_ENUM_NS(UserLevel)

enum class ZadurIvuruzManagementError {
    // No underlying type is written, but as an enum class it is int, so casting any int to it is
    // defined. The four keys are 0 to 3.
    OBJECT_IS_NULL = 0,
    INSUFFICIENT_PERMISSIONS = 1,
    WRONG_PARAMETER = 2,
    DATABASE_INTERACTION_FAILED = 3,
};
Q_ENUM_NS(ZadurIvuruzManagementError)

// Which component each activity enumeration belongs to; ActivityId builds on this.
template<typename ActivityEnum>
struct ComponentOf;
// The primary template has no body, so naming ComponentOf for an enumeration without a
// specialisation fails at compile time.
template<>
struct ComponentOf<ChamberManagementActivityId> { static constexpr ComponentId value = ComponentId::CHAMBER_MANAGEMENT; };
template<>
struct ComponentOf<RecordingManagementActivityId> { static constexpr ComponentId value = ComponentId::RECORDING_MANAGEMENT; };
template<>
struct ComponentOf<AccessManagementActivityId> { static constexpr ComponentId value = ComponentId::ACCESS_MANAGEMENT; };
template<>
struct ComponentOf<RoomManagementActivityId> { static constexpr ComponentId value = ComponentId::ROOM_MANAGEMENT; };
template<>
struct ComponentOf<SoftwareUpdateManagementActivityId> { static constexpr ComponentId value = ComponentId::SOFTWARE_UPDATE; };
template<>
struct ComponentOf<ProgramManagementActivityId> { static constexpr ComponentId value = ComponentId::PROGRAM_MANAGEMENT; };
template<>
struct ComponentOf<BackupRestoreManagementActivityId> { static constexpr ComponentId value = ComponentId::BACKUP_RESTORE; };
template<>
struct ComponentOf<ProtocolManagementActivityId> { static constexpr ComponentId value = ComponentId::PROTOCOL_MANAGEMENT; };
template<>
struct ComponentOf<ReportManagementActivityId> { static constexpr ComponentId value = ComponentId::REPORT_MANAGEMENT; };
template<>
struct ComponentOf<SmtpConnectionActivityId> { static constexpr ComponentId value = ComponentId::SMTP_CONNECTION; };
template<>
struct ComponentOf<AlarmManagementActivityId> { static constexpr ComponentId value = ComponentId::ALARM_MANAGEMENT; };
// The mapping comes from the specialisations, not from the names: RodovOzeManagementActivityId
// goes to ALARM_KIT_MANAGEMENT (12), and ZadurIvuruzManagementActivityId, below, goes to
// ALARM_CENTER_MANAGEMENT (13).
template<>
struct ComponentOf<RodovOzeManagementActivityId> { static constexpr ComponentId value = ComponentId::ALARM_KIT_MANAGEMENT; };
template<>
struct ComponentOf<ZadurIvuruzManagementActivityId> { static constexpr ComponentId value = ComponentId::ALARM_CENTER_MANAGEMENT; };
// GuiActivityId maps to GUI (255), the one component value outside 1 to 13.
template<>
struct ComponentOf<GuiActivityId> { static constexpr ComponentId value = ComponentId::GUI; };

} // namespace quorin::domain::types
