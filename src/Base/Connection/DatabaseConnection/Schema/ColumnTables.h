/*
 * Holds each table's column names as constexpr arrays of C strings, so their sizes are known at
 * compile time. count turns an array's length into an int, and names expands an array into a
 * QStringList, writing out a numbered family as separate columns. Being inline constexpr, each
 * array has a single definition across every file that includes this header. Three arrays hold a
 * numbered family: alarmColumns, protocolEntryColumns and recordsetColumns. RepositoryNames.cpp
 * keeps its own lists for seven of these tables, in the same order.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// The column names of the tables whose columns one property enumeration numbers from 0, as data:
// the lookups index them, and whoever needs a table's whole column list or its number of columns
// takes it from here instead of stating it again. A name containing "%1" is the pattern of a
// numbered column family.
namespace quorin::base::connection::databaseconnection::columntables {

// Array position is column position here as everywhere below: index 0 is component_id and index 2
// is min_user_level.
inline constexpr const char* const accessColumns[] = {"component_id", "activity_id", "min_user_level"};

inline constexpr const char* const additionalInfoColumns[] = {"id", "article_nr", "info"};

// count(alarmColumns) is 12, since the pattern short_desc_arg_%1 counts once; names(alarmColumns,
// 3) yields 14 names, with short_desc_arg_1 to short_desc_arg_3 after num_short_desc_args and
// before description.
inline constexpr const char* const alarmColumns[] = {"id", "alarm_timestamp", "alarm_type", "is_active", "alarm_status",
    "user_id", "alarm_name", "short_description", "num_short_desc_args",
    "short_desc_arg_%1", "description", "chamber_id"};

inline constexpr const char* const alarmHasSignalColumns[] = {"alarm_id", "signal_id"};

inline constexpr const char* const cameraColumns[] = {"id", "ip_v4_address", "ip_v6_address", "usb_port", "recording_id",
    "recording_interval"};

// 19 names, entry for entry the list that lookupChamberColumnName indexes; count(chamberColumns)
// is 19.
inline constexpr const char* const chamberColumns[] = {"id", "chamber_name", "chamber_type_id", "chamber_type_additional_info_id",
    "serial_no", "is_archived", "is_subscribed", "ip_v4_address",
    "ip_v6_address", "mac_address", "is_active", "modbus_address", "com_port",
    "baud_rate", "data_bits", "stop_bits", "parity", "protocol_id",
    "converter_id"};

inline constexpr const char* const chamberCustomSignalNameColumns[] = {"chamber_id", "signal_id", "signal_name"};

inline constexpr const char* const chamberSignalDelayColumns[] = {"chamber_id", "signal_id", "delay1_in_seconds", "delay2_in_seconds"};

inline constexpr const char* const chamberSubscribedSignalColumns[] = {"chamber_id", "signal_id"};

// 14 names, ending with controller_id at index 13.
inline constexpr const char* const chamberTypeColumns[] = {"id", "type", "developement_state", "size", "voltage", "image",
    "description", "firmware_start", "firmware_ende", "setup_kennung",
    "setup_version_start", "setup_version_ende", "kennung_programme",
    "controller_id"};

inline constexpr const char* const chamberTypeHasAdditionalInfoColumns[] = {"chamber_type_id", "additional_info_id"};

inline constexpr const char* const chamberTypeHasControlSignalColumns[] = {"chamber_type_id", "control_signals_id"};

inline constexpr const char* const chamberTypeHasDataloggerSignalColumns[] = {"chamber_type_id", "datalogger_signal_id", "channel"};

inline constexpr const char* const chamberTypeHasOptionColumns[] = {"chamber_type_id", "options_id"};

inline constexpr const char* const chamberTypeHasProtocolColumns[] = {"chamber_type_id", "protocol_id"};

inline constexpr const char* const chamberTypeHasSignalColumns[] = {"chamber_type_id", "signal_id"};

inline constexpr const char* const chamberTypeHasTestSignalColumns[] = {"chamber_type_id", "test_signal_id"};

inline constexpr const char* const chamberTypeHasToleranceRangeColumns[] = {"chamber_type_id", "tolerance_range_id"};

inline constexpr const char* const controlSignalColumns[] = {"id", "name", "bitposition", "userlevel", "read", "write"};

inline constexpr const char* const controllerColumns[] = {"id", "type"};

inline constexpr const char* const controllerDataColumns[] = {"id", "address", "address_type", "variable_type", "access", "description",
    "controller_id", "set_point_nr", "comment"};

inline constexpr const char* const defaultToleranceRangeColumns[] = {"id", "name", "set_point", "process_value", "range_min", "range_max",
    "delay1", "delay2"};

// 45 names and no numbered family, so count and the size of names(globalSettingsColumns) are both
// 45.
inline constexpr const char* const globalSettingsColumns[] = {"id", "event_do_repeat", "event_repetition_interval",
    "report_creation_interval", "report_language", "report_file_format",
    "report_file_prefix", "report_file_path", "report_header_logo_path",
    "report_header_logo_position", "report_header_title",
    "report_watermark_path", "report_enabled_chapters", "report_watermark_text",
    "base_password", "quick_recording_name_template",
    "quick_recording_seconds_interval", "resume_recordings_on_startup",
    "access_control_active", "security_questions_active",
    "password_validity_period", "screen_lock_timeout", "smtp_server",
    "smtp_port", "smtp_connection_type", "smtp_username", "smtp_password",
    "smtp_sender", "prealarm_seconds_delay", "backup_interval",
    "backup_time_of_day", "backup_day_of_x", "backup_path", "backup_password",
    "backup_keep_strategy", "backup_keep_num",
    "max_number_of_allowed_failed_logins", "quorin_ip_address", "quorin_port",
    "quorin_num_connection_attempts", "quorin_is_active", "rodovoze_ip_address",
    "rodovoze_port", "rodovoze_num_connection_attempts", "rodovoze_is_active"};

inline constexpr const char* const mailRecipientColumns[] = {"id", "mail_address"};

inline constexpr const char* const metaRecordingHasRecordingColumns[] = {"meta_recording_id", "recording_id"};

inline constexpr const char* const optionColumns[] = {"id", "name", "fix"};

inline constexpr const char* const programColumns[] = {"id", "program_name", "user_id", "info_text", "program_type", "edited",
    "chamber_type_id"};

inline constexpr const char* const programSectionColumns[] = {"id", "duration_in_seconds", "transition_type", "breakpoint",
    "program_event_message"};

inline constexpr const char* const programSetpointColumns[] = {"program_section_id", "signal_id", "setpoint", "tolerance_range_min",
    "tolerance_range_max"};

inline constexpr const char* const programStepColumns[] = {"id", "program_id", "order_number", "step_type", "section_id",
    "sub_program_id"};

inline constexpr const char* const programStepRepetitionColumns[] = {"id", "program_id", "start_step_id", "end_step_id", "num_repetitions"};

inline constexpr const char* const protocolColumns[] = {"id", "type", "interface"};

// The family is the last entry: names(protocolEntryColumns, 4) gives 9 names, the five fixed ones
// followed by arg_1 to arg_4.
inline constexpr const char* const protocolEntryColumns[] = {"id", "creation_time", "user_id", "event_description", "num_args", "arg_%1"};

inline constexpr const char* const recordingHasSignalColumnColumns[] = {"recording_id", "signal_id", "recordset_signal_column"};

// The family sits in the middle: names(recordsetColumns, 2) gives 9 names, with signal_1 and
// signal_2 between record_time and is_retrieved_from_chamber, while count(recordsetColumns) stays
// 8.
inline constexpr const char* const recordsetColumns[] = {"id", "recording_id", "record_time", "signal_%1",
    "is_retrieved_from_chamber", "alarm_type", "camera_image_path",
    "chamber_mode"};

inline constexpr const char* const recordsetCommentColumns[] = {"recordset_id", "user_id", "creation_time", "comment_text"};

inline constexpr const char* const roomColumns[] = {"id", "room_name", "image_path", "image_scale"};

inline constexpr const char* const roomChamberPositionColumns[] = {"chamber_id", "room_id", "chamber_pos_x", "chamber_pos_y"};

inline constexpr const char* const signalColumns[] = {"id", "name", "read", "write_basic", "write_manual", "write_auto", "unit",
    "user_level", "limit_min", "limit_max", "bitposition", "signal_type",
    "value_type", "set_point_signal", "time_programmable", "week_programmable"};

// There is no id column: index 0 is effective_from, followed by chamber_id and signal_id.
inline constexpr const char* const toleranceRangeColumns[] = {"effective_from", "chamber_id", "signal_id", "range_type", "range_min",
    "range_max"};

// 15 names; user_level sits last at index 14, after the password columns and the two attempt
// counters.
inline constexpr const char* const userColumns[] = {"id", "login_name", "mail_address", "first_name", "last_name",
    "password_hash", "password_salt", "password_creation_time",
    "password_expiration_time", "password_is_temporary",
    "number_failed_login_attempts", "number_failed_security_question_attempts",
    "is_banned", "is_deleted", "user_level"};

// position is index 3, after the three key columns user_id, chamber_id and signal_id.
inline constexpr const char* const userHasChamberSignalVisibilityPreferenceColumns[] = {"user_id", "chamber_id", "signal_id", "position"};

inline constexpr const char* const userHasSecurityQuestionColumns[] = {"user_id", "question_id", "answer_hash", "answer_salt"};

// Index 0 is user_id; the seven names after it are the preference columns, eight in all.
inline constexpr const char* const userPreferencesColumns[] = {"user_id", "default_file_format", "localization", "time_format",
    "date_format", "decimal_format", "temperature_unit", "humidity_unit"};

inline constexpr const char* const valueTypeColumns[] = {"id", "name", "decimal_places", "color"};

// Deduces N from the array reference, so only a real array and not a pointer is accepted, and the
// result is a compile-time constant usable in static_assert. It is cast to int to match Qt's int
// sizes. A numbered family counts once.
template <std::size_t N>
constexpr int count(const char* const (&)[N])
{
    return static_cast<int>(N);
}

// Every column of a table in order; a numbered family ("arg_%1") stands for its columns 1 to
// `numbered`.
template <std::size_t N>
QStringList names(const char* const (&table)[N], int numbered = 0)
{
    // The list grows in array order, so a family's expanded columns take the family's place rather
    // than going to the end.
    QStringList list;
    for (const char* name : table) {
        // The names are plain ASCII, which Latin-1 decoding reproduces unchanged.
        const QString column = QString::fromLatin1(name);
        // Only a name containing the two characters %1 is a family; any other name is appended
        // exactly once.
        if (!column.contains(QLatin1String("%1"))) {
            list.append(column);
            continue;
        }
        // With numbered 0, the default, or any negative value the loop does not run and the family
        // adds no names, so names(protocolEntryColumns) gives five names ending with num_args. arg
        // replaces %1 with the number in decimal.
        for (int number = 1; number <= numbered; ++number)
            list.append(column.arg(number));
    }
    return list;
}

} // namespace quorin::base::connection::databaseconnection::columntables
