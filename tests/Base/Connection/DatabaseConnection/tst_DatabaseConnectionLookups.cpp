// The names of tables and columns that DatabaseConnection hands out, against the names stored
// files use, as one table of cases.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QtTest>

using quorin::base::connection::databaseconnection::DatabaseConnection;
using DC = DatabaseConnection;
using namespace quorin::domain::types;

namespace {

// Adds one row to the names() table, labelled "table " plus the lookup's short name. The table
// name is looked up here, while the data is built, so names() only compares two strings.
void addTable(const char* lookup, const QString& name, const char* expected)
{
    // fromLatin1 is enough because every expected name in this table is plain ASCII. The row's tag
    // shows in a failure report, for example "table Recording", which points straight to the
    // lookup that differs.
    QTest::addRow("table %s", lookup) << name << QString::fromLatin1(expected);
}

// One row per property value, counting from 0 in the order of `expected`.
template <typename Property, typename Lookup>
void addColumns(const char* lookup, Lookup columnName, const QStringList& expected)
{
    // The loop casts each index to the property enum, so the test holds only while that enum
    // counts 0, 1, 2 and so on in exactly the order of `expected`. For example, "Access 2" runs
    // lookupAccessColumnName(AccessProperty(2)) and expects "min_user_level". A new enum value, or
    // two values swapped, shifts every later row. Callers name Property explicitly, because it
    // cannot be deduced from the arguments.
    for (int value = 0; value < expected.size(); ++value)
        QTest::addRow("%s %d", lookup, value) << columnName(static_cast<Property>(value)) << expected.at(value);
}

} // namespace

// Checks that the static name lookups give the exact strings stored database files use. Tables and
// column sets with consecutive property values go through one data-driven slot. Recording columns
// are bit values and get their own table. Columns holding a %1 placeholder are also filled with a
// number to check the finished name.
class tst_DatabaseConnectionLookups : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    // Kept apart from names_data, because RecordingProperty values are single bits rather than
    // 0..n-1, so addColumns' counting loop cannot reach them.
    void recordingColumnsAreSingleBits_data();
    void recordingColumnsAreSingleBits();
    // Not data-driven: each pattern is filled with one sample number and compared as a finished
    // column name.
    void numberedColumnsArePatterns();
};

// Builds one flat table of looked-up and expected names. Table rows come first, then one row per
// property value of each column lookup. Every comparison is exact and case-sensitive.
void tst_DatabaseConnectionLookups::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The expected strings are the stored table names, and they need not match the lookup's name.
    // For example, ProtocolEntry expects "log_entry" and User expects "application_user".
    addTable("Access", DC::lookupAccessTableName(), "activity_access");
    addTable("AdditionalInfo", DC::lookupAdditionalInfoTableName(), "additional_info");
    addTable("Alarm", DC::lookupAlarmTableName(), "application_alarm");
    addTable("AlarmHasSignal", DC::lookupAlarmHasSignalTableName(), "alarm_has_signal");
    addTable("Camera", DC::lookupCameraTableName(), "camera");
    addTable("Chamber", DC::lookupChamberTableName(), "chamber");
    addTable("ChamberCustomSignalName", DC::lookupChamberCustomSignalNameTableName(),
             "chamber_has_custom_signal_name");
    addTable("ChamberSignalDelay", DC::lookupChamberSignalDelayTableName(), "chamber_has_signal_delay");
    addTable("ChamberSubscribedSignal", DC::lookupChamberSubscribedSignalTableName(),
             "chamber_has_subscribed_signal");
    addTable("ChamberTypeHasAdditionalInfo", DC::lookupChamberTypeHasAdditionalInfoTableName(),
             "chamber_type_has_additional_info");
    addTable("ChamberTypeHasControlSignal", DC::lookupChamberTypeHasControlSignalTableName(),
             "chamber_type_has_control_signals");
    addTable("ChamberTypeHasDataloggerSignal", DC::lookupChamberTypeHasDataloggerSignalTableName(),
             "chamber_type_has_datalogger_signal");
    addTable("ChamberTypeHasOption", DC::lookupChamberTypeHasOptionTableName(), "chamber_type_has_options");
    addTable("ChamberTypeHasProtocol", DC::lookupChamberTypeHasProtocolTableName(), "chamber_type_has_protocol");
    addTable("ChamberTypeHasSignal", DC::lookupChamberTypeHasSignalTableName(), "chamber_type_has_signal");
    addTable("ChamberTypeHasTestSignal", DC::lookupChamberTypeHasTestSignalTableName(),
             "chamber_type_has_test_signal");
    addTable("ChamberTypeHasToleranceRange", DC::lookupChamberTypeHasToleranceRangeTableName(),
             "chamber_type_has_tolerance_range");
    addTable("ChamberType", DC::lookupChamberTypeTableName(), "chamber_type");
    addTable("Controller", DC::lookupControllerTableName(), "controller");
    addTable("ControllerData", DC::lookupControllerDataTableName(), "controller_data");
    addTable("ControlSignal", DC::lookupControlSignalTableName(), "control_signals");
    // DefaultToleranceRange and ToleranceRange both expect "tolerance_range", so both lookups must
    // return that same table name.
    addTable("DefaultToleranceRange", DC::lookupDefaultToleranceRangeTableName(), "tolerance_range");
    addTable("GlobalSettings", DC::lookupGlobalSettingsTableName(), "global_settings");
    addTable("MailRecipient", DC::lookupMailRecipientTableName(), "mail_recipient");
    addTable("MetaRecordingHasRecording", DC::lookupMetaRecordingHasRecordingTableName(),
             "meta_recording_has_recording");
    addTable("Option", DC::lookupOptionTableName(), "options");
    addTable("Program", DC::lookupProgramTableName(), "program");
    addTable("ProgramSection", DC::lookupProgramSectionTableName(), "program_section");
    addTable("ProgramStepRepetition", DC::lookupProgramStepRepetitionTableName(), "program_step_repetition");
    addTable("ProgramSetpoint", DC::lookupProgramSetpointTableName(), "program_setpoint");
    addTable("ProgramStep", DC::lookupProgramStepTableName(), "program_step");
    addTable("Protocol", DC::lookupProtocolTableName(), "protocol");
    addTable("Recording", DC::lookupRecordingTableName(), "recording");
    addTable("RecordingHasSignalColumn", DC::lookupRecordingHasSignalColumnTableName(),
             "recording_has_signal_column");
    addTable("Recordset", DC::lookupRecordsetTableName(), "record_set");
    addTable("RecordsetComment", DC::lookupRecordsetCommentTableName(), "record_set_comment");
    addTable("Room", DC::lookupRoomTableName(), "room");
    addTable("RoomChamberPosition", DC::lookupRoomChamberPositionTableName(), "room_chamber_position");
    addTable("ProtocolEntry", DC::lookupProtocolEntryTableName(), "log_entry");
    addTable("Signal", DC::lookupSignalTableName(), "signal");
    addTable("ToleranceRange", DC::lookupToleranceRangeTableName(), "tolerance_range");
    addTable("User", DC::lookupUserTableName(), "application_user");
    addTable("UserHasSecurityQuestion", DC::lookupUserHasSecurityQuestionTableName(), "user_has_security_question");
    addTable("UserHasChamberSignalVisibilityPreference", DC::lookupUserHasChamberSignalVisibilityPreferenceTableName(),
             "user_has_chamber_signal_visibility_preference");
    addTable("UserPreferences", DC::lookupUserPreferencesTableName(), "user_preferences");
    addTable("ValueType", DC::lookupValueTypeTableName(), "value_type");
    addTable("UserRecordingConfig", DC::lookupUserRecordingConfigTableName(), "user_recording_config");

    // Each list is in enum order, and its length is the number of values tested. A property added
    // to an enum but not here goes unchecked. A name added here but missing from the enum is cast
    // to a value the enum does not name.
    addColumns<AccessProperty>("Access", &DC::lookupAccessColumnName,
               {"component_id", "activity_id", "min_user_level"});
    addColumns<AdditionalInfoProperty>("AdditionalInfo", &DC::lookupAdditionalInfoColumnName,
               {"id", "article_nr", "info"});
    // "short_desc_arg_%1" is compared here with its placeholder unfilled.
    // numberedColumnsArePatterns fills it to check the finished name.
    addColumns<AlarmProperty>("Alarm", &DC::lookupAlarmColumnName,
               {"id", "alarm_timestamp", "alarm_type", "is_active", "alarm_status", "user_id", "alarm_name",
                "short_description", "num_short_desc_args", "short_desc_arg_%1", "description", "chamber_id"});
    addColumns<AlarmHasSignalProperty>("AlarmHasSignal", &DC::lookupAlarmHasSignalColumnName,
               {"alarm_id", "signal_id"});
    addColumns<CameraProperty>("Camera", &DC::lookupCameraColumnName,
               {"id", "ip_v4_address", "ip_v6_address", "usb_port", "recording_id", "recording_interval"});
    addColumns<ChamberProperty>("Chamber", &DC::lookupChamberColumnName,
               {"id", "chamber_name", "chamber_type_id", "chamber_type_additional_info_id", "serial_no",
                "is_archived", "is_subscribed", "ip_v4_address", "ip_v6_address", "mac_address", "is_active",
                "modbus_address", "com_port", "baud_rate", "data_bits", "stop_bits", "parity", "protocol_id",
                "converter_id"});
    addColumns<ChamberCustomSignalNameProperty>("ChamberCustomSignalName",
               &DC::lookupChamberCustomSignalNameColumnName,
               {"chamber_id", "signal_id", "signal_name"});
    addColumns<ChamberSignalDelayProperty>("ChamberSignalDelay", &DC::lookupChamberSignalDelayColumnName,
               {"chamber_id", "signal_id", "delay1_in_seconds", "delay2_in_seconds"});
    addColumns<ChamberSubscribedSignalProperty>("ChamberSubscribedSignal",
               &DC::lookupChamberSubscribedSignalColumnName,
               {"chamber_id", "signal_id"});
    // The strings are compared character for character. Any spelling here is the one the lookup
    // must return, and the one stored files carry.
    addColumns<ChamberTypeProperty>("ChamberType", &DC::lookupChamberTypeColumnName,
               {"id", "type", "developement_state", "size", "voltage", "image", "description", "firmware_start",
                "firmware_ende", "setup_kennung", "setup_version_start", "setup_version_ende", "kennung_programme",
                "controller_id"});
    addColumns<ChamberTypeHasAdditionalInfoProperty>("ChamberTypeHasAdditionalInfo",
               &DC::lookupChamberTypeHasAdditionalInfoColumnName,
               {"chamber_type_id", "additional_info_id"});
    addColumns<ChamberTypeHasControlSignalProperty>("ChamberTypeHasControlSignal",
               &DC::lookupChamberTypeHasControlSignalColumnName,
               {"chamber_type_id", "control_signals_id"});
    addColumns<ChamberTypeHasDataloggerSignalProperty>("ChamberTypeHasDataloggerSignal",
               &DC::lookupChamberTypeHasDataloggerSignalColumnName,
               {"chamber_type_id", "datalogger_signal_id", "channel"});
    addColumns<ChamberTypeHasOptionProperty>("ChamberTypeHasOption", &DC::lookupChamberTypeHasOptionColumnName,
               {"chamber_type_id", "options_id"});
    addColumns<ChamberTypeHasProtocolProperty>("ChamberTypeHasProtocol", &DC::lookupChamberTypeHasProtocolColumnName,
               {"chamber_type_id", "protocol_id"});
    addColumns<ChamberTypeHasSignalProperty>("ChamberTypeHasSignal", &DC::lookupChamberTypeHasSignalColumnName,
               {"chamber_type_id", "signal_id"});
    addColumns<ChamberTypeHasTestSignalProperty>("ChamberTypeHasTestSignal",
               &DC::lookupChamberTypeHasTestSignalColumnName,
               {"chamber_type_id", "test_signal_id"});
    addColumns<ChamberTypeHasToleranceRangeProperty>("ChamberTypeHasToleranceRange",
               &DC::lookupChamberTypeHasToleranceRangeColumnName,
               {"chamber_type_id", "tolerance_range_id"});
    addColumns<ControlSignalProperty>("ControlSignal", &DC::lookupControlSignalColumnName,
               {"id", "name", "bitposition", "userlevel", "read", "write"});
    addColumns<ControllerProperty>("Controller", &DC::lookupControllerColumnName, {"id", "type"});
    addColumns<ControllerDataProperty>("ControllerData", &DC::lookupControllerDataColumnName,
               {"id", "address", "address_type", "variable_type", "access", "description", "controller_id",
                "set_point_nr", "comment"});
    addColumns<DefaultToleranceRangeProperty>("DefaultToleranceRange", &DC::lookupDefaultToleranceRangeColumnName,
               {"id", "name", "set_point", "process_value", "range_min", "range_max", "delay1", "delay2"});
    // The longest list, with values 0 to 44. For example, "GlobalSettings 1" expects
    // "event_do_repeat", and "GlobalSettings 44" expects "rodovoze_is_active". Inserting a name in
    // the middle shifts every row after it.
    addColumns<GlobalSettingsProperty>("GlobalSettings", &DC::lookupGlobalSettingsColumnName,
               {"id", "event_do_repeat", "event_repetition_interval", "report_creation_interval", "report_language",
                "report_file_format", "report_file_prefix", "report_file_path", "report_header_logo_path",
                "report_header_logo_position", "report_header_title", "report_watermark_path",
                "report_enabled_chapters", "report_watermark_text", "base_password", "quick_recording_name_template",
                "quick_recording_seconds_interval", "resume_recordings_on_startup", "access_control_active",
                "security_questions_active", "password_validity_period", "screen_lock_timeout", "smtp_server",
                "smtp_port", "smtp_connection_type", "smtp_username", "smtp_password", "smtp_sender",
                "prealarm_seconds_delay", "backup_interval", "backup_time_of_day", "backup_day_of_x", "backup_path",
                "backup_password", "backup_keep_strategy", "backup_keep_num", "max_number_of_allowed_failed_logins",
                "quorin_ip_address", "quorin_port", "quorin_num_connection_attempts", "quorin_is_active",
                "rodovoze_ip_address", "rodovoze_port", "rodovoze_num_connection_attempts", "rodovoze_is_active"});
    addColumns<MailRecipientProperty>("MailRecipient", &DC::lookupMailRecipientColumnName,
               {"id", "mail_address"});
    addColumns<MetaRecordingHasRecordingProperty>("MetaRecordingHasRecording",
               &DC::lookupMetaRecordingHasRecordingColumnName,
               {"meta_recording_id", "recording_id"});
    addColumns<OptionProperty>("Option", &DC::lookupOptionColumnName, {"id", "name", "fix"});
    addColumns<ProgramProperty>("Program", &DC::lookupProgramColumnName,
               {"id", "program_name", "user_id", "info_text", "program_type", "edited", "chamber_type_id"});
    addColumns<ProgramSectionProperty>("ProgramSection", &DC::lookupProgramSectionColumnName,
               {"id", "duration_in_seconds", "transition_type", "breakpoint", "program_event_message"});
    addColumns<ProgramSetpointProperty>("ProgramSetpoint", &DC::lookupProgramSetpointColumnName,
               {"program_section_id", "signal_id", "setpoint", "tolerance_range_min", "tolerance_range_max"});
    addColumns<ProgramStepProperty>("ProgramStep", &DC::lookupProgramStepColumnName,
               {"id", "program_id", "order_number", "step_type", "section_id", "sub_program_id"});
    addColumns<ProgramStepRepetitionProperty>("ProgramStepRepetition", &DC::lookupProgramStepRepetitionColumnName,
               {"id", "program_id", "start_step_id", "end_step_id", "num_repetitions"});
    addColumns<ProtocolProperty>("Protocol", &DC::lookupProtocolColumnName,
               {"id", "type", "interface"});
    // "arg_%1" sits at index 5 and stays unfilled here. numberedColumnsArePatterns checks that
    // ARG_N filled with 10 gives "arg_10".
    addColumns<ProtocolEntryProperty>("ProtocolEntry", &DC::lookupProtocolEntryColumnName,
               {"id", "creation_time", "user_id", "event_description", "num_args", "arg_%1"});
    addColumns<RecordingHasSignalColumnProperty>("RecordingHasSignalColumn",
               &DC::lookupRecordingHasSignalColumnColumnName,
               {"recording_id", "signal_id", "recordset_signal_column"});
    // Index 3 is the pattern "signal_%1", not a single column. It stands for the numbered signal
    // value columns, whose upper number comes from nSignalsMax().
    addColumns<RecordsetProperty>("Recordset", &DC::lookupRecordsetColumnName,
               {"id", "recording_id", "record_time", "signal_%1", "is_retrieved_from_chamber", "alarm_type",
                "camera_image_path", "chamber_mode"});
    addColumns<RecordsetCommentProperty>("RecordsetComment", &DC::lookupRecordsetCommentColumnName,
               {"recordset_id", "user_id", "creation_time", "comment_text"});
    addColumns<RoomProperty>("Room", &DC::lookupRoomColumnName,
               {"id", "room_name", "image_path", "image_scale"});
    addColumns<RoomChamberPositionProperty>("RoomChamberPosition", &DC::lookupRoomChamberPositionColumnName,
               {"chamber_id", "room_id", "chamber_pos_x", "chamber_pos_y"});
    addColumns<SignalProperty>("Signal", &DC::lookupSignalColumnName,
               {"id", "name", "read", "write_basic", "write_manual", "write_auto", "unit", "user_level", "limit_min",
                "limit_max", "bitposition", "signal_type", "value_type", "set_point_signal", "time_programmable",
                "week_programmable"});
    addColumns<ToleranceRangeProperty>("ToleranceRange", &DC::lookupToleranceRangeColumnName,
               {"effective_from", "chamber_id", "signal_id", "range_type", "range_min", "range_max"});
    addColumns<UserProperty>("User", &DC::lookupUserColumnName,
               {"id", "login_name", "mail_address", "first_name", "last_name", "password_hash", "password_salt",
                "password_creation_time", "password_expiration_time", "password_is_temporary",
                "number_failed_login_attempts", "number_failed_security_question_attempts", "is_banned",
                "is_deleted", "user_level"});
    // This enum is used as named, without the Property suffix the other column enums carry.
    addColumns<UserHasChamberSignalVisibilityPreference>("UserHasChamberSignalVisibilityPreference",
               &DC::lookupUserHasChamberSignalVisibilityPreferenceColumnName,
               {"user_id", "chamber_id", "signal_id", "position"});
    addColumns<UserHasSecurityQuestionProperty>("UserHasSecurityQuestion",
               &DC::lookupUserHasSecurityQuestionColumnName,
               {"user_id", "question_id", "answer_hash", "answer_salt"});
    addColumns<UserPreferencesProperty>("UserPreferences", &DC::lookupUserPreferencesColumnName,
               {"user_id", "default_file_format", "localization", "time_format", "date_format", "decimal_format",
                "temperature_unit", "humidity_unit"});
    addColumns<ValueTypeProperty>("ValueType", &DC::lookupValueTypeColumnName,
               {"id", "name", "decimal_places", "color"});
}

// Runs once per row built in names_data. On a mismatch, QCOMPARE prints both strings under the
// row's tag, such as "Chamber 17".
void tst_DatabaseConnectionLookups::names()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

// Each row pairs one bit value with its column name and is tagged with the decimal value, for
// example "16384". Only the values listed here are checked. Between 2048 and 16384, no value has a
// row.
void tst_DatabaseConnectionLookups::recordingColumnsAreSingleBits_data()
{
    QTest::addColumn<unsigned int>("bit");
    QTest::addColumn<QString>("expected");
    const QList<QPair<unsigned int, const char*>> columns = {
        {1, "id"}, {2, "recording_name"}, {4, "chamber_id"}, {8, "user_id"}, {16, "seconds_interval"},
        {32, "start_time"}, {64, "end_time"}, {128, "is_active"}, {256, "additional_info"}, {512, "free_text"},
        {1024, "is_archived"}, {2048, "automatically_create_report"}, {16384, "is_start_reconding_allowed"},
        {32768, "number_of_recordsets"}};
    for (const auto& column : columns)
        QTest::addRow("%u", column.first) << column.first << QString::fromLatin1(column.second);
}

void tst_DatabaseConnectionLookups::recordingColumnsAreSingleBits()
{
    QFETCH(unsigned int, bit);
    QFETCH(QString, expected);
    // Each single-bit value is cast straight to RecordingProperty. The lookup must therefore map a
    // lone flag to one column name; for example, bit 32 must give "start_time".
    QCOMPARE(DatabaseConnection::lookupRecordingColumnName(static_cast<RecordingProperty>(bit)), expected);
}

void tst_DatabaseConnectionLookups::numberedColumnsArePatterns()
{
    // The highest signal number is checked to be 48. The next lines fill the "%1" pattern with
    // that number.
    QCOMPARE(DatabaseConnection::nSignalsMax(), 48);
    const RecordsetProperty valueColumn = RecordsetProperty::SIGNAL_N;
    // QString::arg replaces the lowest-numbered placeholder, so "signal_%1".arg(48) gives
    // "signal_48". A lookup returning a name without "%1" would not match, because arg would leave
    // it unchanged.
    QCOMPARE(DatabaseConnection::lookupRecordsetColumnName(valueColumn).arg(DatabaseConnection::nSignalsMax()),
             QStringLiteral("signal_48"));
    QCOMPARE(DatabaseConnection::lookupProtocolEntryColumnName(ProtocolEntryProperty::ARG_N).arg(10),
             QStringLiteral("arg_10"));
    QCOMPARE(DatabaseConnection::lookupAlarmColumnName(AlarmProperty::SHORT_DESC_ARG_N).arg(2),
             QStringLiteral("short_desc_arg_2"));
}

// QTEST_GUILESS_MAIN provides main() with a QCoreApplication. The .moc include after it is needed
// because the Q_OBJECT test class is declared in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(tst_DatabaseConnectionLookups)
#include "tst_DatabaseConnectionLookups.moc"
