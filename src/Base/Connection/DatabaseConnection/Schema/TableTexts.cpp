/*
 * Holds the SQL statements that create each table and index of the current schema. Each is built
 * on its first call and returned as a reference to a function-local static; C++11 makes that first
 * build thread-safe, and the reference stays valid for the life of the program. Most texts are
 * fixed literals. The record-set text is assembled at its first call from
 * SchemaNames::nSignalsMax, and the version-table text from the databaseVersionInfoString
 * constant. Tables name each other literally in their foreign keys, which SQLite does not check
 * when a table is created, and cascading deletes take effect only on a connection that enforces
 * foreign keys.
 */
#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

namespace quorin::base::connection::databaseconnection {

// Nineteen columns, the count the catalogue requires. The IPv4 address is stored as a non-negative
// integer and is unique only together with the Modbus address, so two rows may share an address if
// their Modbus addresses differ; Modbus address and COM port are likewise unique only as a pair.
const QString& TableTexts::chamber()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"chamber\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\"chamber_type_id\" INTEGER,\"chamber_type_additional_info_id\" INTEGER,\"serial_no\" VARCHAR(45),\"is_archived\" INTEGER,\"is_subscribed\" INTEGER,\"is_active\" INTEGER,\"chamber_name\" TEXT,\"ip_v4_address\" INTEGER CHECK(\"ip_v4_address\">=0),\"ip_v6_address\" BINARY(16),\"mac_address\" CHAR(12),\"modbus_address\" INTEGER,\"com_port\" INTEGER,\"parity\" INTEGER,\"baud_rate\" INTEGER,\"data_bits\" INTEGER,\"stop_bits\" INTEGER,\"protocol_id\" INTEGER,\"converter_id\" INTEGER,CONSTRAINT \"serial_no_UNIQUE\"UNIQUE(\"serial_no\"),CONSTRAINT \"name_UNIQUE\"UNIQUE(\"chamber_name\"),CONSTRAINT \"modbus_comport_UNIQUE\"UNIQUE(\"modbus_address\",\"com_port\"),CONSTRAINT \"ip_v4_address_UNIQUE\"UNIQUE(\"ip_v4_address\", \"modbus_address\"),CONSTRAINT \"ip_v6_address_UNIQUE\"UNIQUE(\"ip_v6_address\"));");
    return text;
}

// Forty-five columns in one table with a plain integer key and no AUTOINCREMENT; the catalogue
// requires all forty-five by name in an existing file.
const QString& TableTexts::globalSettings()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"global_settings\"(\"id\" INTEGER PRIMARY KEY NOT NULL,\"event_do_repeat\" INTEGER,\"event_repetition_interval\" INTEGER,\"report_creation_interval\" INTEGER,\"report_language\" INTEGER,\"report_file_format\" INTEGER,\"report_file_prefix\" TEXT,\"report_file_path\" TEXT,\"report_header_logo_path\" TEXT,\"report_header_logo_position\" INTEGER,\"report_header_title\" TEXT,\"report_watermark_path\" TEXT,\"report_enabled_chapters\" INTEGER,\"report_watermark_text\" TEXT,\"base_password\" VARCHAR(45),\"quick_recording_name_template\" TEXT,\"quick_recording_seconds_interval\" INTEGER,\"resume_recordings_on_startup\" INTEGER,\"access_control_active\" INTEGER,\"security_questions_active\" INTEGER,\"password_validity_period\" INTEGER,\"screen_lock_timeout\" INTEGER,\"smtp_server\" TEXT,\"smtp_port\" TEXT,\"smtp_connection_type\" INTEGER,\"smtp_username\" TEXT,\"smtp_password\" TEXT,\"smtp_sender\" TEXT,\"prealarm_seconds_delay\" INTEGER,\"backup_interval\" INTEGER,\"backup_time_of_day\" TIME,\"backup_day_of_x\" INTEGER,\"backup_path\" TEXT,\"backup_password\" TEXT,\"backup_keep_strategy\" INTEGER,\"backup_keep_num\" INTEGER,\"max_number_of_allowed_failed_logins\" INTEGER,\"quorin_ip_address\" TEXT,\"quorin_port\" INTEGER,\"quorin_num_connection_attempts\" INTEGER,\"quorin_is_active\" INTEGER,\"rodovoze_ip_address\" TEXT,\"rodovoze_port\" INTEGER,\"rodovoze_num_connection_attempts\" INTEGER,\"rodovoze_is_active\" INTEGER);");
    return text;
}

// Fourteen columns, matching the fourteen properties the catalogue lists. The column is spelled
// "is_start_reconding_allowed" here, and the column lookup must spell it the same way.
const QString& TableTexts::recording()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"recording\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\"number_of_recordsets\" INTEGER,\"recording_name\" VARCHAR(45),\"user_id\" INTEGER,\"free_text\" TEXT,\"chamber_id\" INTEGER,\"start_time\" TIMESTAMP,\"end_time\" TIMESTAMP,\"seconds_interval\" INTEGER,\"is_archived\" INTEGER,\"additional_info\" VARCHAR(255),\"automatically_create_report\" INTEGER,\"is_active\" INTEGER,\"is_start_reconding_allowed\" INTEGER,CONSTRAINT \"chamber_id\"FOREIGN KEY(\"chamber_id\")REFERENCES \"chamber\"(\"id\"),CONSTRAINT \"user_id\"FOREIGN KEY(\"user_id\")REFERENCES \"application_user\"(\"id\"));");
    return text;
}

const QString& TableTexts::recordSet()
{
    // One value column per signal a record set can carry, as many as the layer maps.
    static const QString text = [] {
        // The lambda runs once, so nSignalsMax is read only at the first call and a later change
        // to it does not reach this text.
        QString columns;
        // Each column ends in a comma so the PRIMARY KEY clause can follow directly. With
        // nSignalsMax 3 this yields "signal_1" FLOAT,"signal_2" FLOAT,"signal_3" FLOAT, and with 0
        // or less it yields nothing while the text stays valid.
        for (int column = 1; column <= SchemaNames::nSignalsMax(); ++column)
            columns += QStringLiteral("\"signal_%1\"\tFLOAT,").arg(column);
        // Eight fixed columns come before the signal columns, the count the catalogue requires.
        // The tabs between names and types are plain whitespace to SQLite.
        return QStringLiteral("CREATE TABLE \"record_set\" (\"id\"\tINTEGER NOT NULL,\"recordsetId\" INTEGER,\"record_time\"\tTIMESTAMP,\"is_retrieved_from_chamber\"\tINTEGER,\"recording_id\"\tINTEGER NOT NULL,\"alarm_type\"\tINTEGER,\"chamber_mode\" INTEGER,\"camera_image_path\"\tTEXT,") + columns +
               QStringLiteral("PRIMARY KEY(\"id\"),CONSTRAINT \"fk_record_set_recording1\" FOREIGN KEY(\"recording_id\") REFERENCES \"recording\"(\"id\"));");
    }();
    return text;
}

// Program names are unique. The key has no AUTOINCREMENT, so SQLite may hand out the id of a
// deleted last row again.
const QString& TableTexts::program()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"program\"(\"id\" INTEGER PRIMARY KEY NOT NULL,\"program_name\" VARCHAR(45),\"user_id\" INTEGER,\"info_text\" VARCHAR(255),\"program_type\" INTEGER,\"edited\" INTEGER,\"chamber_type_id\" INTEGER,CONSTRAINT \"program_name_UNIQUE\"  UNIQUE(\"program_name\"),CONSTRAINT \"user_id\"  FOREIGN KEY(\"user_id\")  REFERENCES \"application_user\"(\"id\"));");
    return text;
}

// There are five short-description argument columns, of which the catalogue requires only the
// first two. Deleting a chamber deletes its alarms when foreign keys are enforced, while user_id
// is NOT NULL and has no cascade.
const QString& TableTexts::applicationAlarm()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"application_alarm\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\"alarm_timestamp\" TIMESTAMP,\"alarm_type\" INTEGER,\"is_active\" INTEGER,\"alarm_status\" INTEGER,\"user_id\" INTEGER NOT NULL,\"alarm_name\" TEXT,\"short_description\" TEXT,\"num_short_desc_args\" INTEGER,\"description\" TEXT,\"chamber_id\" INTEGER,\"short_desc_arg_1\" TEXT,\"short_desc_arg_2\" TEXT,\"short_desc_arg_3\" TEXT,\"short_desc_arg_4\" TEXT,\"short_desc_arg_5\" TEXT,CONSTRAINT \"chamber_id\"  FOREIGN KEY(\"chamber_id\")  REFERENCES \"chamber\"(\"id\")  ON DELETE CASCADE,CONSTRAINT \"user_id\"  FOREIGN KEY(\"user_id\")  REFERENCES \"application_user\"(\"id\"));");
    return text;
}

// Fifteen columns, all required by the catalogue. Login names are unique, and each password is
// kept as a hash with its own salt.
const QString& TableTexts::applicationUser()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"application_user\"(\"id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\"login_name\" VARCHAR(45),\"mail_address\" VARCHAR(45),\"password_hash\" BINARY(64),\"password_salt\" BINARY(64),\"password_creation_time\" TIME,\"password_is_temporary\" INTEGER,\"password_expiration_time\" TIME,\"user_level\" INTEGER,\"number_failed_login_attempts\" INTEGER,\"number_failed_security_question_attempts\" INTEGER,\"is_banned\" INTEGER,\"is_deleted\" INTEGER,\"first_name\" TEXT,\"last_name\" TEXT,CONSTRAINT \"user_name_UNIQUE\"  UNIQUE(\"login_name\"));");
    return text;
}

// No primary key, so the same chamber and signal pair can be stored twice; rows go with their
// chamber when it is deleted.
const QString& TableTexts::chamberHasSubscribedSignal()
{
    static const QString text = QStringLiteral(
        "CREATE TABLE \"chamber_has_subscribed_signal\"(\"chamber_id\" INTEGER NOT NULL,\"signal_id\" INTEGER NOT NULL,CONSTRAINT \"chamber_id\"  FOREIGN KEY(\"chamber_id\")  REFERENCES \"chamber\"(\"id\")  ON DELETE CASCADE);");
    return text;
}

// One free-text config per row, with no key, removed together with either its user or its
// recording.
const QString& TableTexts::userRecordingConfig()
{
    static const QString text = QStringLiteral(
        R"(CREATE TABLE "user_recording_config"( "user_id" INTEGER , "recording_id" INTEGER, "config" TEXT, CONSTRAINT "user_id" FOREIGN KEY("user_id") REFERENCES "application_user"("id") ON DELETE CASCADE,CONSTRAINT "recording_id" FOREIGN KEY("recording_id") REFERENCES "recording"("id") ON DELETE CASCADE ))");
    return text;
}

// Creates the same table name as chamberHasSubscribedSignal, so a file gets one text or the other.
// The difference is the missing ON DELETE CASCADE, which SQLite cannot add to an existing table
// without rebuilding it.
const QString& TableTexts::chamberHasSubscribedSignalUpToVersion12()
{
    static const QString text = QStringLiteral(
        R"(CREATE TABLE "chamber_has_subscribed_signal"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,CONSTRAINT "chamber_id"FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")))");
    return text;
}

// Addresses are required and unique, so inserting one twice fails instead of adding a duplicate
// row.
const QString& TableTexts::mailRecipient()
{
    static const QString text = QStringLiteral(
        R"(CREATE TABLE "mail_recipient"("id" INTEGER PRIMARY KEY NOT NULL,"mail_address" TEXT NOT NULL,CONSTRAINT "mail_address_UNIQUE"  UNIQUE("mail_address"));)");
    return text;
}

// Two delays per chamber and signal pair, with no key to stop a pair from appearing twice.
const QString& TableTexts::chamberHasSignalDelay()
{
    static const QString text = QStringLiteral(
        R"(CREATE TABLE "chamber_has_signal_delay"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"delay1_in_seconds" INTEGER,"delay2_in_seconds" INTEGER,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")  ON DELETE CASCADE);)");
    return text;
}

// Answers are kept as a hash and salt, and rows are removed with their user.
const QString& TableTexts::userHasSecurityQuestion()
{
    static const QString text = QStringLiteral(
        R"(CREATE TABLE "user_has_security_question"(  "user_id" INTEGER NOT NULL,  "question_id" INTEGER NOT NULL,  "answer_hash" BINARY(64),  "answer_salt" BINARY(64),  CONSTRAINT "user_id"    FOREIGN KEY("user_id")    REFERENCES "application_user"("id")    ON DELETE CASCADE);)");
    return text;
}

// The table name comes from databaseVersionInfoString, the same constant versionRow inserts into.
// The text has neither IF NOT EXISTS nor a key, so it fails on a file that already has the table,
// and each insert adds another row.
const QString& TableTexts::databaseVersionInfo()
{
    static const QString text = QStringLiteral(R"(CREATE TABLE ")") + databaseVersionInfoString
        + QStringLiteral(R"(" ("version" INTEGER, "reason" TEXT))");
    return text;
}

const QString& TableTexts::room()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "room"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"room_name" TEXT,"image_path" TEXT,"image_scale" REAL);)sql");
    return text;
}

// The chamber id is the primary key, so a chamber has at most one position and lies in at most one
// room.
const QString& TableTexts::roomChamberPosition()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "room_chamber_position"("chamber_id" INTEGER PRIMARY KEY NOT NULL,"room_id" INTEGER,"chamber_pos_x" REAL,"chamber_pos_y" REAL,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"),CONSTRAINT "room_id"  FOREIGN KEY("room_id")  REFERENCES "room"("id"));)sql");
    return text;
}

// Ten text argument columns, all of which the catalogue requires through its numbered family; the
// id has no AUTOINCREMENT.
const QString& TableTexts::logEntry()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "log_entry"("id" INTEGER PRIMARY KEY NOT NULL,"creation_time" TIMESTAMP,"event_description" TEXT,"user_id" INTEGER,"num_args" INTEGER,"arg_1" TEXT,"arg_2" TEXT,"arg_3" TEXT,"arg_4" TEXT,"arg_5" TEXT,"arg_6" TEXT,"arg_7" TEXT,"arg_8" TEXT,"arg_9" TEXT,"arg_10" TEXT,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql");
    return text;
}

// Both columns point into the recording table, linking one recording row to another, and nothing
// stops the same pair from being stored twice.
const QString& TableTexts::metaRecordingHasRecording()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "meta_recording_has_recording"("meta_recording_id" INTEGER NOT NULL,"recording_id" INTEGER NOT NULL,CONSTRAINT "meta_recording_id"  FOREIGN KEY("meta_recording_id")  REFERENCES "recording"("id"),CONSTRAINT "recording_id"  FOREIGN KEY("recording_id")  REFERENCES "recording"("id"));)sql");
    return text;
}

// The record-set id is the key, so a record set has at most one comment.
const QString& TableTexts::recordSetComment()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "record_set_comment"("recordset_id" INTEGER PRIMARY KEY NOT NULL UNIQUE,"user_id" INTEGER,"creation_time" TIMESTAMP,"comment_text" TEXT,CONSTRAINT "recordset_id"  FOREIGN KEY("recordset_id")  REFERENCES "record_set"("id"));)sql");
    return text;
}

// Keyed on start time, chamber and signal, so one chamber and signal can hold several ranges that
// differ in their effective_from time.
const QString& TableTexts::toleranceRange()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "tolerance_range"("effective_from" TIMESTAMP NOT NULL,"chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"range_type" INTEGER,"range_min" REAL,"range_max" REAL,PRIMARY KEY("effective_from","chamber_id","signal_id"),CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"));)sql");
    return text;
}

// One row per user, chamber and signal, carrying a position value; deleting a user or a chamber
// does not cascade to these rows.
const QString& TableTexts::userHasChamberSignalVisibilityPreference()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "user_has_chamber_signal_visibility_preference"("user_id" INTEGER NOT NULL,"chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"position" INTEGER,PRIMARY KEY("user_id","chamber_id","signal_id"),CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"),CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"));)sql");
    return text;
}

// The user id is the key, so each user has at most one row of preferences.
const QString& TableTexts::userPreferences()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "user_preferences"("user_id" INTEGER PRIMARY KEY NOT NULL,"default_file_format" INTEGER,"localization" INTEGER,"time_format" INTEGER,"date_format" INTEGER,"decimal_format" INTEGER,"temperature_unit" INTEGER,"humidity_unit" INTEGER,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql");
    return text;
}

// Rows go with their alarm when it is deleted. There is no key, so an alarm can list the same
// signal twice.
const QString& TableTexts::alarmHasSignal()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "alarm_has_signal"("alarm_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,CONSTRAINT "alarm_id"  FOREIGN KEY("alarm_id")  REFERENCES "application_alarm"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// Each camera row belongs to at most one recording and is removed with it.
const QString& TableTexts::camera()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "camera"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"ip_v4_address" TEXT,"ip_v6_address" TEXT,"usb_port" TEXT,"recording_id" INTEGER,"recording_interval" INTEGER,CONSTRAINT "recording_id"  FOREIGN KEY("recording_id")  REFERENCES "recording"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// One custom name per chamber and signal pair, removed with the chamber.
const QString& TableTexts::chamberHasCustomSignalName()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "chamber_has_custom_signal_name"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"signal_name" TEXT,PRIMARY KEY("chamber_id","signal_id"),CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// The key on recording and signal gives each signal exactly one recordset_signal_column value per
// recording.
const QString& TableTexts::recordingHasSignalColumn()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "recording_has_signal_column"("recording_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"recordset_signal_column" INTEGER,PRIMARY KEY("recording_id","signal_id"),CONSTRAINT "recording_id"  FOREIGN KEY("recording_id")  REFERENCES "recording"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// No foreign key ties a section to a program. Steps and setpoints refer to sections, but deleting
// a program cascades only to its steps and repetitions, not to the sections those steps name.
const QString& TableTexts::programSection()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "program_section"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"duration_in_seconds" INTEGER,"transition_type" INTEGER,"breakpoint" INTEGER,"program_event_message" TEXT);)sql");
    return text;
}

// Setpoints and their tolerance bounds go with their section when it is deleted; no key stops two
// setpoints for one signal in one section.
const QString& TableTexts::programSetpoint()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "program_setpoint"("program_section_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"setpoint" REAL,"tolerance_range_min" REAL,"tolerance_range_max" REAL,CONSTRAINT "program_section_id"  FOREIGN KEY("program_section_id")  REFERENCES "program_section"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// Steps go with their program. section_id and sub_program_id carry no constraint, and order_number
// is not unique.
const QString& TableTexts::programStep()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "program_step"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"program_id" INTEGER,"order_number" INTEGER,"step_type" INTEGER,"section_id" INTEGER,"sub_program_id" INTEGER,CONSTRAINT "program_id"  FOREIGN KEY("program_id")  REFERENCES "program"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// The start and end step ids carry no constraint; only the link to the program cascades.
const QString& TableTexts::programStepRepetition()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE TABLE "program_step_repetition"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"program_id" INTEGER,"start_step_id" INTEGER,"end_step_id" INTEGER,"num_repetitions" INTEGER,CONSTRAINT "program_id"  FOREIGN KEY("program_id")  REFERENCES "program"("id")  ON DELETE CASCADE);)sql");
    return text;
}

// IF NOT EXISTS lets this run against a file that already has the index without failing the batch
// it is part of.
const QString& TableTexts::logEntryCreationTimeIndex()
{
    static const QString text =
        QStringLiteral(R"sql(CREATE INDEX IF NOT EXISTS "log_entry_creation_time" ON "log_entry"("creation_time");)sql");
    return text;
}

// The index leads with user_id, so one user's entries come back from it in creation-time order.
const QString& TableTexts::logEntryUserIndex()
{
    static const QString text = QStringLiteral(
        R"sql(CREATE INDEX IF NOT EXISTS "log_entry_user_creation_time" ON "log_entry"("user_id","creation_time");)sql");
    return text;
}

const QString& TableTexts::recordSetRecordingTimeIndex()
{
    // The id is the row id, which every index entry ends with: a recording's rows come out of it
    // in (record time, id) order without a sort.
    static const QString text = QStringLiteral(
        R"sql(CREATE INDEX IF NOT EXISTS "record_set_recording_time" ON "record_set"("recording_id","record_time");)sql");
    return text;
}

} // namespace quorin::base::connection::databaseconnection
