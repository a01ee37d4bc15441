/*
 * Declares one scoped enumeration per table. Every enumeration except RecordingProperty numbers
 * its selectors from 0 without gaps, so a value can be used directly as a list index after a cast
 * to int. RecordingProperty instead uses single bits, so several of its columns can be combined
 * into one unsigned int. Being enum class, none of these converts implicitly; callers must cast
 * explicitly both to store a value and to rebuild it from an integer.
 */
#pragma once

// The column selectors of DatabaseConnection's name lookups, one enumeration per table. A value is
// the position of its column in the lookup's list; the numbers are fixed because callers store
// and pass them as plain integers. A name ending in _N stands for a numbered column family
// ("signal_%1"): the caller fills in the number, counting from 1.

namespace quorin::domain::types {

// Three selectors, 0 to 2. A new column goes after MIN_USER_LEVEL so stored numbers keep their
// meaning.
enum class AccessProperty : int {
    COMPONENT_ID = 0,
    ACTIVITY_ID = 1,
    MIN_USER_LEVEL = 2,
};

enum class AdditionalInfoProperty : int {
    ID = 0,
    ARTICLE_NR = 1,
    INFO = 2,
};

enum class AlarmHasSignalProperty : int {
    ALARM_ID = 0,
    SIGNAL_ID = 1,
};

// Twelve selectors, 0 to 11.
enum class AlarmProperty : int {
    ID = 0,
    ALARM_TIMESTAMP = 1,
    ALARM_TYPE = 2,
    IS_ACTIVE = 3,
    ALARM_STATUS = 4,
    USER_ID = 5,
    ALARM_NAME = 6,
    SHORT_DESCRIPTION = 7,
    NUM_SHORT_DESC_ARGS = 8,
    // One selector stands for the whole numbered family, so DESCRIPTION follows at 10 however many
    // argument columns exist.
    SHORT_DESC_ARG_N = 9,
    DESCRIPTION = 10,
    CHAMBER_ID = 11,
};

enum class CameraProperty : int {
    ID = 0,
    IP_V4_ADDRESS = 1,
    IP_V6_ADDRESS = 2,
    USB_PORT = 3,
    RECORDING_ID = 4,
    RECORDING_INTERVAL = 5,
};

enum class ChamberCustomSignalNameProperty : int {
    CHAMBER_ID = 0,
    SIGNAL_ID = 1,
    SIGNAL_NAME = 2,
};

// Nineteen selectors, 0 to 18. Inserting one in the middle would shift every later number that
// callers have stored.
enum class ChamberProperty : int {
    ID = 0,
    CHAMBER_NAME = 1,
    CHAMBER_TYPE_ID = 2,
    CHAMBER_TYPE_ADDITIONAL_INFO_ID = 3,
    SERIAL_NO = 4,
    IS_ARCHIVED = 5,
    IS_SUBSCRIBED = 6,
    IP_V4_ADDRESS = 7,
    IP_V6_ADDRESS = 8,
    MAC_ADDRESS = 9,
    IS_ACTIVE = 10,
    MODBUS_ADDRESS = 11,
    COM_PORT = 12,
    BAUD_RATE = 13,
    DATA_BITS = 14,
    STOP_BITS = 15,
    PARITY = 16,
    PROTOCOL_ID = 17,
    CONVERTER_ID = 18,
};

enum class ChamberSignalDelayProperty : int {
    CHAMBER_ID = 0,
    SIGNAL_ID = 1,
    DELAY1_IN_SECONDS = 2,
    DELAY2_IN_SECONDS = 3,
};

enum class ChamberSubscribedSignalProperty : int {
    CHAMBER_ID = 0,
    SIGNAL_ID = 1,
};

enum class ChamberTypeHasAdditionalInfoProperty : int {
    CHAMBER_TYPE_ID = 0,
    ADDITIONAL_INFO_ID = 1,
};

// The link tables below each pair CHAMBER_TYPE_ID at 0 with the id of the linked row at 1. Only
// the data logger link adds a third column, CHANNEL.
enum class ChamberTypeHasControlSignalProperty : int {
    CHAMBER_TYPE_ID = 0,
    CONTROL_SIGNALS_ID = 1,
};

enum class ChamberTypeHasDataloggerSignalProperty : int {
    CHAMBER_TYPE_ID = 0,
    DATALOGGER_SIGNAL_ID = 1,
    CHANNEL = 2,
};

enum class ChamberTypeHasOptionProperty : int {
    CHAMBER_TYPE_ID = 0,
    OPTIONS_ID = 1,
};

enum class ChamberTypeHasProtocolProperty : int {
    CHAMBER_TYPE_ID = 0,
    PROTOCOL_ID = 1,
};

enum class ChamberTypeHasSignalProperty : int {
    CHAMBER_TYPE_ID = 0,
    SIGNAL_ID = 1,
};

enum class ChamberTypeHasTestSignalProperty : int {
    CHAMBER_TYPE_ID = 0,
    TEST_SIGNAL_ID = 1,
};

enum class ChamberTypeHasToleranceRangeProperty : int {
    CHAMBER_TYPE_ID = 0,
    TOLERANCE_RANGE_ID = 1,
};

// Fourteen selectors, 0 to 13. The names are used as they stand.
enum class ChamberTypeProperty : int {
    ID = 0,
    TYPE = 1,
    DEVELOPEMENT_STATE = 2,
    SIZE = 3,
    VOLTAGE = 4,
    IMAGE = 5,
    DESCRIPTION = 6,
    FIRMWARE_START = 7,
    FIRMWARE_ENDE = 8,
    SETUP_KENNUNG = 9,
    SETUP_VERSION_START = 10,
    SETUP_VERSION_ENDE = 11,
    KENNUNG_PROGRAMME = 12,
    CONTROLLER_ID = 13,
};

enum class ControlSignalProperty : int {
    ID = 0,
    NAME = 1,
    BITPOSITION = 2,
    USERLEVEL = 3,
    READ = 4,
    WRITE = 5,
};

enum class ControllerDataProperty : int {
    ID = 0,
    ADDRESS = 1,
    ADDRESS_TYPE = 2,
    VARIABLE_TYPE = 3,
    ACCESS = 4,
    DESCRIPTION = 5,
    CONTROLLER_ID = 6,
    SET_POINT_NR = 7,
    COMMENT = 8,
};

enum class ControllerProperty : int {
    ID = 0,
    TYPE = 1,
};

enum class DefaultToleranceRangeProperty : int {
    ID = 0,
    NAME = 1,
    SET_POINT = 2,
    PROCESS_VALUE = 3,
    RANGE_MIN = 4,
    RANGE_MAX = 5,
    DELAY1 = 6,
    DELAY2 = 7,
};

// Forty-five selectors, 0 to 44, the largest enumeration here.
enum class GlobalSettingsProperty : int {
    ID = 0,
    EVENT_DO_REPEAT = 1,
    EVENT_REPETITION_INTERVAL = 2,
    REPORT_CREATION_INTERVAL = 3,
    REPORT_LANGUAGE = 4,
    REPORT_FILE_FORMAT = 5,
    REPORT_FILE_PREFIX = 6,
    REPORT_FILE_PATH = 7,
    REPORT_HEADER_LOGO_PATH = 8,
    REPORT_HEADER_LOGO_POSITION = 9,
    REPORT_HEADER_TITLE = 10,
    REPORT_WATERMARK_PATH = 11,
    REPORT_ENABLED_CHAPTERS = 12,
    REPORT_WATERMARK_TEXT = 13,
    BASE_PASSWORD = 14,
    QUICK_RECORDING_NAME_TEMPLATE = 15,
    QUICK_RECORDING_SECONDS_INTERVAL = 16,
    RESUME_RECORDINGS_ON_STARTUP = 17,
    ACCESS_CONTROL_ACTIVE = 18,
    SECURITY_QUESTIONS_ACTIVE = 19,
    PASSWORD_VALIDITY_PERIOD = 20,
    SCREEN_LOCK_TIMEOUT = 21,
    SMTP_SERVER = 22,
    SMTP_PORT = 23,
    SMTP_CONNECTION_TYPE = 24,
    SMTP_USERNAME = 25,
    SMTP_PASSWORD = 26,
    SMTP_SENDER = 27,
    PREALARM_SECONDS_DELAY = 28,
    BACKUP_INTERVAL = 29,
    BACKUP_TIME_OF_DAY = 30,
    BACKUP_DAY_OF_X = 31,
    BACKUP_PATH = 32,
    BACKUP_PASSWORD = 33,
    BACKUP_KEEP_STRATEGY = 34,
    BACKUP_KEEP_NUM = 35,
    MAX_NUMBER_OF_ALLOWED_FAILED_LOGINS = 36,
    QUORIN_IP_ADDRESS = 37,
    QUORIN_PORT = 38,
    QUORIN_NUM_CONNECTION_ATTEMPTS = 39,
    QUORIN_IS_ACTIVE = 40,
    RODOVOZE_IP_ADDRESS = 41,
    RODOVOZE_PORT = 42,
    RODOVOZE_NUM_CONNECTION_ATTEMPTS = 43,
    RODOVOZE_IS_ACTIVE = 44,
};

enum class MailRecipientProperty : int {
    ID = 0,
    MAIL_ADDRESS = 1,
};

enum class MetaRecordingHasRecordingProperty : int {
    META_RECORDING_ID = 0,
    RECORDING_ID = 1,
};

enum class OptionProperty : int {
    ID = 0,
    NAME = 1,
    FIX = 2,
};

// Same order as the ProgramData constructor's parameters: id, name, user, info text, type, edited
// flag, chamber type.
enum class ProgramProperty : int {
    ID = 0,
    PROGRAM_NAME = 1,
    USER_ID = 2,
    INFO_TEXT = 3,
    PROGRAM_TYPE = 4,
    EDITED = 5,
    CHAMBER_TYPE_ID = 6,
};

// Follows the ProgramSection constructor's order with the set points left out. Set points have
// their own enumeration, ProgramSetpointProperty.
enum class ProgramSectionProperty : int {
    ID = 0,
    DURATION_IN_SECONDS = 1,
    TRANSITION_TYPE = 2,
    BREAKPOINT = 3,
    PROGRAM_EVENT_MESSAGE = 4,
};

// No ID column. A set point is found through PROGRAM_SECTION_ID together with SIGNAL_ID.
enum class ProgramSetpointProperty : int {
    PROGRAM_SECTION_ID = 0,
    SIGNAL_ID = 1,
    SETPOINT = 2,
    TOLERANCE_RANGE_MIN = 3,
    TOLERANCE_RANGE_MAX = 4,
};

// Both SECTION_ID and SUB_PROGRAM_ID exist as columns. As in ProgramStep, STEP_TYPE selects which
// of the two applies.
enum class ProgramStepProperty : int {
    ID = 0,
    PROGRAM_ID = 1,
    ORDER_NUMBER = 2,
    STEP_TYPE = 3,
    SECTION_ID = 4,
    SUB_PROGRAM_ID = 5,
};

// Same order as the ProgramStepRepetition constructor's parameters.
enum class ProgramStepRepetitionProperty : int {
    ID = 0,
    PROGRAM_ID = 1,
    START_STEP_ID = 2,
    END_STEP_ID = 3,
    NUM_REPETITIONS = 4,
};

// ARG_N is last, so adding argument columns moves no other selector. NUM_ARGS sits just before it.
enum class ProtocolEntryProperty : int {
    ID = 0,
    CREATION_TIME = 1,
    USER_ID = 2,
    EVENT_DESCRIPTION = 3,
    NUM_ARGS = 4,
    ARG_N = 5,
};

enum class ProtocolProperty : int {
    ID = 0,
    TYPE = 1,
    INTERFACE = 2,
};

enum class RecordingHasSignalColumnProperty : int {
    RECORDING_ID = 0,
    SIGNAL_ID = 1,
    RECORDSET_SIGNAL_COLUMN = 2,
};

// Single bits, so that a set of recording columns fits in one integer; 4096 and 8192 name no column.
enum class RecordingProperty : unsigned int {
    // Values reach an integer only through an explicit cast. For example, (unsigned)RECORDING_NAME
    // | (unsigned)START_TIME gives 2 | 32 = 34.
    ID = 1,
    RECORDING_NAME = 2,
    CHAMBER_ID = 4,
    USER_ID = 8,
    SECONDS_INTERVAL = 16,
    START_TIME = 32,
    END_TIME = 64,
    IS_ACTIVE = 128,
    ADDITIONAL_INFO = 256,
    FREE_TEXT = 512,
    IS_ARCHIVED = 1024,
    AUTOMATICALLY_CREATE_REPORT = 2048,
    IS_START_RECONDING_ALLOWED = 16384,
    // Bit 15, the highest bit used.
    NUMBER_OF_RECORDSETS = 32768,
};

enum class RecordsetCommentProperty : int {
    RECORDSET_ID = 0,
    USER_ID = 1,
    CREATION_TIME = 2,
    COMMENT_TEXT = 3,
};

// SIGNAL_N holds position 3 for the whole family, so the columns after it stay at 4 to 7.
enum class RecordsetProperty : int {
    ID = 0,
    RECORDING_ID = 1,
    RECORD_TIME = 2,
    SIGNAL_N = 3,
    IS_RETRIEVED_FROM_CHAMBER = 4,
    ALARM_TYPE = 5,
    CAMERA_IMAGE_PATH = 6,
    CHAMBER_MODE = 7,
};

enum class RoomChamberPositionProperty : int {
    CHAMBER_ID = 0,
    ROOM_ID = 1,
    CHAMBER_POS_X = 2,
    CHAMBER_POS_Y = 3,
};

enum class RoomProperty : int {
    ID = 0,
    ROOM_NAME = 1,
    IMAGE_PATH = 2,
    IMAGE_SCALE = 3,
};

// Sixteen selectors, 0 to 15.
enum class SignalProperty : int {
    ID = 0,
    NAME = 1,
    READ = 2,
    WRITE_BASIC = 3,
    WRITE_MANUAL = 4,
    WRITE_AUTO = 5,
    UNIT = 6,
    USER_LEVEL = 7,
    LIMIT_MIN = 8,
    LIMIT_MAX = 9,
    BITPOSITION = 10,
    SIGNAL_TYPE = 11,
    VALUE_TYPE = 12,
    SET_POINT_SIGNAL = 13,
    TIME_PROGRAMMABLE = 14,
    WEEK_PROGRAMMABLE = 15,
};

// Has no ID column. EFFECTIVE_FROM is first, at 0.
enum class ToleranceRangeProperty : int {
    EFFECTIVE_FROM = 0,
    CHAMBER_ID = 1,
    SIGNAL_ID = 2,
    RANGE_TYPE = 3,
    RANGE_MIN = 4,
    RANGE_MAX = 5,
};

// Named without the Property suffix the other enumerations use, but numbered the same way, 0 to 3.
enum class UserHasChamberSignalVisibilityPreference : int {
    USER_ID = 0,
    CHAMBER_ID = 1,
    SIGNAL_ID = 2,
    POSITION = 3,
};

enum class UserHasSecurityQuestionProperty : int {
    USER_ID = 0,
    QUESTION_ID = 1,
    ANSWER_HASH = 2,
    ANSWER_SALT = 3,
};

enum class UserPreferencesProperty : int {
    USER_ID = 0,
    DEFAULT_FILE_FORMAT = 1,
    LOCALIZATION = 2,
    TIME_FORMAT = 3,
    DATE_FORMAT = 4,
    DECIMAL_FORMAT = 5,
    TEMPERATURE_UNIT = 6,
    HUMIDITY_UNIT = 7,
};

// Fifteen selectors, 0 to 14.
enum class UserProperty : int {
    ID = 0,
    LOGIN_NAME = 1,
    MAIL_ADDRESS = 2,
    FIRST_NAME = 3,
    LAST_NAME = 4,
    PASSWORD_HASH = 5,
    PASSWORD_SALT = 6,
    PASSWORD_CREATION_TIME = 7,
    PASSWORD_EXPIRATION_TIME = 8,
    PASSWORD_IS_TEMPORARY = 9,
    NUMBER_FAILED_LOGIN_ATTEMPTS = 10,
    NUMBER_FAILED_SECURITY_QUESTION_ATTEMPTS = 11,
    IS_BANNED = 12,
    IS_DELETED = 13,
    USER_LEVEL = 14,
};

// Four selectors, 0 to 3, the last enumeration of the file.
enum class ValueTypeProperty : int {
    ID = 0,
    NAME = 1,
    DECIMAL_PLACES = 2,
    COLOR = 3,
};

} // namespace quorin::domain::types
