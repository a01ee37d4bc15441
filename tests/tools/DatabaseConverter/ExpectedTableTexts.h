/*
 * Holds the expected CREATE TABLE text for each table whose layout changed, with one inline
 * function per table. Each function returns a single QStringLiteral built from adjacent literals
 * that the compiler joins, so every quote, space and tab is part of the result. The functions
 * share no state and can be called in any order. Because the expected texts are compared as exact
 * strings, changing any whitespace, quoting or constraint spacing here changes what counts as a
 * match, even where SQLite would read the statement the same way.
 */
#pragma once

// The CREATE TABLE texts a converted database gets for the tables whose layout changed, written
// out here independently of the converter so that a slip in either shows up.

#include <QString>

namespace expectedtexts {

// ChamberV13, table "chamber"
inline QString chamber()
{
    // The IPv4 address is stored as an INTEGER with a CHECK that keeps it at zero or above. Its
    // uniqueness is paired with modbus_address, so two chambers may share an IPv4 address if their
    // Modbus addresses differ. The same pairing applies to modbus_address and com_port.
    return QStringLiteral(
        "CREATE TABLE \"chamber\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        "\"chamber_type_id\" INTEGER,\"chamber_type_additional_info_id\" INTEGER,\"serial_no\" VARCHAR(45),"
        "\"is_archived\" INTEGER,\"is_subscribed\" INTEGER,\"is_active\" INTEGER,\"chamber_name\" TEXT,"
        "\"ip_v4_address\" INTEGER CHECK(\"ip_v4_address\">=0),\"ip_v6_address\" BINARY(16),"
        "\"mac_address\" CHAR(12),\"modbus_address\" INTEGER,\"com_port\" INTEGER,\"parity\" INTEGER,"
        "\"baud_rate\" INTEGER,\"data_bits\" INTEGER,\"stop_bits\" INTEGER,\"protocol_id\" INTEGER,"
        "\"converter_id\" INTEGER,CONSTRAINT \"serial_no_UNIQUE\"UNIQUE(\"serial_no\"),"
        "CONSTRAINT \"name_UNIQUE\"UNIQUE(\"chamber_name\"),"
        "CONSTRAINT \"modbus_comport_UNIQUE\"UNIQUE(\"modbus_address\",\"com_port\"),"
        "CONSTRAINT \"ip_v4_address_UNIQUE\"UNIQUE(\"ip_v4_address\", \"modbus_address\"),"
        "CONSTRAINT \"ip_v6_address_UNIQUE\"UNIQUE(\"ip_v6_address\"));");
}

// GlobalSettingsTable, table "global_settings"
inline QString globalSettings()
{
    // The id is a plain INTEGER PRIMARY KEY with no AUTOINCREMENT, unlike chamber. The column
    // order matches globalSettingsColumns() in the row converter support, from id through
    // rodovoze_is_active.
    return QStringLiteral(
        "CREATE TABLE \"global_settings\"(\"id\" INTEGER PRIMARY KEY NOT NULL,\"event_do_repeat\" INTEGER,"
        "\"event_repetition_interval\" INTEGER,\"report_creation_interval\" INTEGER,"
        "\"report_language\" INTEGER,\"report_file_format\" INTEGER,\"report_file_prefix\" TEXT,"
        "\"report_file_path\" TEXT,\"report_header_logo_path\" TEXT,\"report_header_logo_position\" INTEGER,"
        "\"report_header_title\" TEXT,\"report_watermark_path\" TEXT,\"report_enabled_chapters\" INTEGER,"
        "\"report_watermark_text\" TEXT,\"base_password\" VARCHAR(45),\"quick_recording_name_template\" TEXT,"
        "\"quick_recording_seconds_interval\" INTEGER,\"resume_recordings_on_startup\" INTEGER,"
        "\"access_control_active\" INTEGER,\"security_questions_active\" INTEGER,"
        "\"password_validity_period\" INTEGER,\"screen_lock_timeout\" INTEGER,\"smtp_server\" TEXT,"
        "\"smtp_port\" TEXT,\"smtp_connection_type\" INTEGER,\"smtp_username\" TEXT,\"smtp_password\" TEXT,"
        "\"smtp_sender\" TEXT,\"prealarm_seconds_delay\" INTEGER,\"backup_interval\" INTEGER,"
        "\"backup_time_of_day\" TIME,\"backup_day_of_x\" INTEGER,\"backup_path\" TEXT,"
        "\"backup_password\" TEXT,\"backup_keep_strategy\" INTEGER,\"backup_keep_num\" INTEGER,"
        "\"max_number_of_allowed_failed_logins\" INTEGER,\"quorin_ip_address\" TEXT,\"quorin_port\" INTEGER,"
        "\"quorin_num_connection_attempts\" INTEGER,\"quorin_is_active\" INTEGER,"
        "\"rodovoze_ip_address\" TEXT,\"rodovoze_port\" INTEGER,\"rodovoze_num_connection_attempts\" INTEGER,"
        "\"rodovoze_is_active\" INTEGER);");
}

// recordingTableV4, table "recording"
inline QString recording()
{
    // Here number_of_recordsets comes before recording_name, while recordingColumns() lists
    // recording_name first. Because inserts name their columns, the two orders do not have to
    // agree. Both foreign keys have no ON DELETE action.
    return QStringLiteral(
        "CREATE TABLE \"recording\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        "\"number_of_recordsets\" INTEGER,\"recording_name\" VARCHAR(45),\"user_id\" INTEGER,"
        "\"free_text\" TEXT,\"chamber_id\" INTEGER,\"start_time\" TIMESTAMP,\"end_time\" TIMESTAMP,"
        "\"seconds_interval\" INTEGER,\"is_archived\" INTEGER,\"additional_info\" VARCHAR(255),"
        "\"automatically_create_report\" INTEGER,\"is_active\" INTEGER,"
        "\"is_start_reconding_allowed\" INTEGER,"
        "CONSTRAINT \"chamber_id\"FOREIGN KEY(\"chamber_id\")REFERENCES \"chamber\"(\"id\"),"
        "CONSTRAINT \"user_id\"FOREIGN KEY(\"user_id\")REFERENCES \"application_user\"(\"id\"));");
}

// recordSetTableV6, table "record_set"
inline QString recordSet()
{
    // Unlike the other texts, this one separates most column names from their types with tab
    // characters, puts a space before the opening parenthesis and declares the primary key as a
    // table constraint. These differences have to stay exactly as written for the comparison to
    // match. The signal columns run from signal_1 to signal_48.
    return QStringLiteral(
        "CREATE TABLE \"record_set\" (\"id\"\tINTEGER NOT NULL,\"recordsetId\" INTEGER,"
        "\"record_time\"\tTIMESTAMP,\"is_retrieved_from_chamber\"\tINTEGER,"
        "\"recording_id\"\tINTEGER NOT NULL,\"alarm_type\"\tINTEGER,\"chamber_mode\" INTEGER,"
        "\"camera_image_path\"\tTEXT,\"signal_1\"\tFLOAT,\"signal_2\"\tFLOAT,\"signal_3\"\tFLOAT,"
        "\"signal_4\"\tFLOAT,\"signal_5\"\tFLOAT,\"signal_6\"\tFLOAT,\"signal_7\"\tFLOAT,\"signal_8\"\tFLOAT,"
        "\"signal_9\"\tFLOAT,\"signal_10\"\tFLOAT,\"signal_11\"\tFLOAT,\"signal_12\"\tFLOAT,"
        "\"signal_13\"\tFLOAT,\"signal_14\"\tFLOAT,\"signal_15\"\tFLOAT,\"signal_16\"\tFLOAT,"
        "\"signal_17\"\tFLOAT,\"signal_18\"\tFLOAT,\"signal_19\"\tFLOAT,\"signal_20\"\tFLOAT,"
        "\"signal_21\"\tFLOAT,\"signal_22\"\tFLOAT,\"signal_23\"\tFLOAT,\"signal_24\"\tFLOAT,"
        "\"signal_25\"\tFLOAT,\"signal_26\"\tFLOAT,\"signal_27\"\tFLOAT,\"signal_28\"\tFLOAT,"
        "\"signal_29\"\tFLOAT,\"signal_30\"\tFLOAT,\"signal_31\"\tFLOAT,\"signal_32\"\tFLOAT,"
        "\"signal_33\"\tFLOAT,\"signal_34\"\tFLOAT,\"signal_35\"\tFLOAT,\"signal_36\"\tFLOAT,"
        "\"signal_37\"\tFLOAT,\"signal_38\"\tFLOAT,\"signal_39\"\tFLOAT,\"signal_40\"\tFLOAT,"
        "\"signal_41\"\tFLOAT,\"signal_42\"\tFLOAT,\"signal_43\"\tFLOAT,\"signal_44\"\tFLOAT,"
        "\"signal_45\"\tFLOAT,\"signal_46\"\tFLOAT,\"signal_47\"\tFLOAT,\"signal_48\"\tFLOAT,"
        "PRIMARY KEY(\"id\"),"
        "CONSTRAINT \"fk_record_set_recording1\" FOREIGN KEY(\"recording_id\") REFERENCES \"recording\"(\"id\"));");
}

// ProgramTableV7, table "program"
inline QString program()
{
    // There are two spaces before UNIQUE and before FOREIGN KEY, and two after the closing
    // parenthesis of the key column. The program name is unique, and the id has no AUTOINCREMENT.
    return QStringLiteral(
        "CREATE TABLE \"program\"(\"id\" INTEGER PRIMARY KEY NOT NULL,\"program_name\" VARCHAR(45),"
        "\"user_id\" INTEGER,\"info_text\" VARCHAR(255),\"program_type\" INTEGER,\"edited\" INTEGER,"
        "\"chamber_type_id\" INTEGER,CONSTRAINT \"program_name_UNIQUE\"  UNIQUE(\"program_name\"),"
        "CONSTRAINT \"user_id\"  FOREIGN KEY(\"user_id\")  REFERENCES \"application_user\"(\"id\"));");
}

// ApplicationAlarmV17, table "application_alarm"
inline QString applicationAlarm()
{
    // The chamber foreign key carries ON DELETE CASCADE, so when SQLite enforces foreign keys,
    // deleting a chamber also deletes its alarms. user_id is NOT NULL, so every alarm must name a
    // user.
    return QStringLiteral(
        "CREATE TABLE \"application_alarm\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        "\"alarm_timestamp\" TIMESTAMP,\"alarm_type\" INTEGER,\"is_active\" INTEGER,\"alarm_status\" INTEGER,"
        "\"user_id\" INTEGER NOT NULL,\"alarm_name\" TEXT,\"short_description\" TEXT,"
        "\"num_short_desc_args\" INTEGER,\"description\" TEXT,\"chamber_id\" INTEGER,"
        "\"short_desc_arg_1\" TEXT,\"short_desc_arg_2\" TEXT,\"short_desc_arg_3\" TEXT,"
        "\"short_desc_arg_4\" TEXT,\"short_desc_arg_5\" TEXT,"
        "CONSTRAINT \"chamber_id\"  FOREIGN KEY(\"chamber_id\")  REFERENCES \"chamber\"(\"id\")  ON DELETE CASCADE,"
        "CONSTRAINT \"user_id\"  FOREIGN KEY(\"user_id\")  REFERENCES \"application_user\"(\"id\"));");
}

// ApplicationUser, table "application_user"
inline QString applicationUser()
{
    // login_name is unique. The password hash and salt are declared as BINARY(64), which SQLite
    // accepts as a type name.
    return QStringLiteral(
        "CREATE TABLE \"application_user\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
        "\"login_name\" VARCHAR(45),\"mail_address\" VARCHAR(45),\"password_hash\" BINARY(64),"
        "\"password_salt\" BINARY(64),\"password_creation_time\" TIME,\"password_is_temporary\" INTEGER,"
        "\"password_expiration_time\" TIME,\"user_level\" INTEGER,\"number_failed_login_attempts\" INTEGER,"
        "\"number_failed_security_question_attempts\" INTEGER,\"is_banned\" INTEGER,\"is_deleted\" INTEGER,"
        "\"first_name\" TEXT,\"last_name\" TEXT,CONSTRAINT \"user_name_UNIQUE\"  UNIQUE(\"login_name\"));");
}

// ChamberHasSubscribedSignalV15, table "chamber_has_subscribed_signal"
inline QString chamberHasSubscribedSignal()
{
    // The table has no primary key and no unique constraint, so the same chamber and signal pair
    // can be stored more than once. Rows are removed together with their chamber through the
    // cascade.
    return QStringLiteral(
        "CREATE TABLE \"chamber_has_subscribed_signal\"(\"chamber_id\" INTEGER NOT NULL,"
        "\"signal_id\" INTEGER NOT NULL,"
        "CONSTRAINT \"chamber_id\"  FOREIGN KEY(\"chamber_id\")  REFERENCES \"chamber\"(\"id\")  ON DELETE CASCADE);");
}

} // namespace expectedtexts
