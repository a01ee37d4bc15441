#include "SampleSchema.h"

#include "Base/Connection/DatabaseConnection/DatabaseConstants.h"

using quorin::base::connection::databaseconnection::databaseVersionInfoString;

namespace {

// The record-set text separates most names from their types by a TAB; the two columns that
// came later use a blank.
QString recordSetText()
{
    QString signalColumns;
    for (int signal = 1; signal <= 48; ++signal)
        signalColumns += QStringLiteral("\"signal_%1\"\tFLOAT,").arg(signal);
    return QStringLiteral("CREATE TABLE \"record_set\" (\"id\"\tINTEGER NOT NULL,\"recordsetId\" INTEGER,"
                          "\"record_time\"\tTIMESTAMP,\"is_retrieved_from_chamber\"\tINTEGER,"
                          "\"recording_id\"\tINTEGER NOT NULL,\"alarm_type\"\tINTEGER,\"chamber_mode\" INTEGER,"
                          "\"camera_image_path\"\tTEXT,")
        + signalColumns
        + QStringLiteral("PRIMARY KEY(\"id\"),CONSTRAINT \"fk_record_set_recording1\" FOREIGN KEY(\"recording_id\") "
                         "REFERENCES \"recording\"(\"id\"));");
}

TableLayout globalSettingsLayout()
{
    TableLayout layout(QStringLiteral("global_settings"), 0, QStringLiteral(R"sql(CREATE TABLE "global_settings"("id" INTEGER PRIMARY KEY NOT NULL,"event_do_repeat" INTEGER,"event_repetition_interval" INTEGER,"report_creation_interval" INTEGER,"report_language" INTEGER,"report_file_format" INTEGER,"report_file_prefix" TEXT,"report_file_path" TEXT,"report_header_logo_path" TEXT,"report_header_logo_position" INTEGER,"report_header_title" TEXT,"report_watermark_path" TEXT,"report_enabled_chapters" INTEGER,"report_watermark_text" TEXT,"base_password" VARCHAR(45),"quick_recording_name_template" TEXT,"quick_recording_seconds_interval" INTEGER,"resume_recordings_on_startup" INTEGER,"access_control_active" INTEGER,"security_questions_active" INTEGER,"password_validity_period" INTEGER,"screen_lock_timeout" INTEGER,"smtp_server" TEXT,"smtp_port" TEXT,"smtp_connection_type" INTEGER,"smtp_username" TEXT,"smtp_password" TEXT,"smtp_sender" TEXT,"prealarm_seconds_delay" INTEGER,"backup_interval" INTEGER,"backup_time_of_day" TIME,"backup_day_of_x" INTEGER,"backup_path" TEXT,"backup_password" TEXT,"backup_keep_strategy" INTEGER,"backup_keep_num" INTEGER,"max_number_of_allowed_failed_logins" INTEGER,"quorin_ip_address" TEXT,"quorin_port" INTEGER,"quorin_num_connection_attempts" INTEGER,"quorin_is_active" INTEGER,"rodovoze_ip_address" TEXT,"rodovoze_port" INTEGER,"rodovoze_num_connection_attempts" INTEGER,"rodovoze_is_active" INTEGER);)sql"));
    layout.withColumnSince(QStringLiteral("max_number_of_allowed_failed_logins"), 2)
        .withColumnSince(QStringLiteral("report_file_path"), 9)
        .withColumnSince(QStringLiteral("resume_recordings_on_startup"), 9);
    for (const char* column : {"rodovoze_ip_address", "rodovoze_port", "rodovoze_num_connection_attempts"})
        layout.withColumnSince(QLatin1String(column), 12);
    for (const char* column : {"quorin_ip_address", "quorin_port", "quorin_num_connection_attempts",
                               "quorin_is_active", "rodovoze_is_active"})
        layout.withColumnSince(QLatin1String(column), 14);
    layout.withColumnSince(QStringLiteral("security_questions_active"), 18);
    return layout;
}

TableLayout applicationAlarmLayout()
{
    TableLayout layout(QStringLiteral("application_alarm"), 0, QStringLiteral(R"sql(CREATE TABLE "application_alarm"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"alarm_timestamp" TIMESTAMP,"alarm_type" INTEGER,"is_active" INTEGER,"alarm_status" INTEGER,"user_id" INTEGER NOT NULL,"alarm_name" TEXT,"short_description" TEXT,"num_short_desc_args" INTEGER,"description" TEXT,"chamber_id" INTEGER,"short_desc_arg_1" TEXT,"short_desc_arg_2" TEXT,"short_desc_arg_3" TEXT,"short_desc_arg_4" TEXT,"short_desc_arg_5" TEXT,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")  ON DELETE CASCADE,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql"));
    layout.withColumnSince(QStringLiteral("num_short_desc_args"), 10);
    for (int argument = 1; argument <= 5; ++argument)
        layout.withColumnSince(QStringLiteral("short_desc_arg_%1").arg(argument), 10);
    return layout;
}

QList<TableLayout> makeProductTables()
{
    return {
        TableLayout(QStringLiteral("application_user"), 0, QStringLiteral(R"sql(CREATE TABLE "application_user"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"login_name" VARCHAR(45),"mail_address" VARCHAR(45),"password_hash" BINARY(64),"password_salt" BINARY(64),"password_creation_time" TIME,"password_is_temporary" INTEGER,"password_expiration_time" TIME,"user_level" INTEGER,"number_failed_login_attempts" INTEGER,"number_failed_security_question_attempts" INTEGER,"is_banned" INTEGER,"is_deleted" INTEGER,"first_name" TEXT,"last_name" TEXT,CONSTRAINT "user_name_UNIQUE"  UNIQUE("login_name"));)sql"))
            .withColumnSince(QStringLiteral("number_failed_security_question_attempts"), 19),
        TableLayout(QStringLiteral("chamber"), 0, QStringLiteral(R"sql(CREATE TABLE "chamber"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"chamber_type_id" INTEGER,"chamber_type_additional_info_id" INTEGER,"serial_no" VARCHAR(45),"is_archived" INTEGER,"is_subscribed" INTEGER,"is_active" INTEGER,"chamber_name" TEXT,"ip_v4_address" INTEGER CHECK("ip_v4_address">=0),"ip_v6_address" BINARY(16),"mac_address" CHAR(12),"modbus_address" INTEGER,"com_port" INTEGER,"parity" INTEGER,"baud_rate" INTEGER,"data_bits" INTEGER,"stop_bits" INTEGER,"protocol_id" INTEGER,"converter_id" INTEGER,CONSTRAINT "serial_no_UNIQUE"UNIQUE("serial_no"),CONSTRAINT "name_UNIQUE"UNIQUE("chamber_name"),CONSTRAINT "modbus_comport_UNIQUE"UNIQUE("modbus_address","com_port"),CONSTRAINT "ip_v4_address_UNIQUE"UNIQUE("ip_v4_address", "modbus_address"),CONSTRAINT "ip_v6_address_UNIQUE"UNIQUE("ip_v6_address"));)sql"))
            .withColumnSince(QStringLiteral("is_subscribed"), 13),
        globalSettingsLayout(),
        TableLayout(QStringLiteral("program"), 0, QStringLiteral(R"sql(CREATE TABLE "program"("id" INTEGER PRIMARY KEY NOT NULL,"program_name" VARCHAR(45),"user_id" INTEGER,"info_text" VARCHAR(255),"program_type" INTEGER,"edited" INTEGER,"chamber_type_id" INTEGER,CONSTRAINT "program_name_UNIQUE"  UNIQUE("program_name"),CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql"))
            .withColumnSince(QStringLiteral("chamber_type_id"), 7),
        TableLayout(QStringLiteral("recording"), 0, QStringLiteral(R"sql(CREATE TABLE "recording"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"number_of_recordsets" INTEGER,"recording_name" VARCHAR(45),"user_id" INTEGER,"free_text" TEXT,"chamber_id" INTEGER,"start_time" TIMESTAMP,"end_time" TIMESTAMP,"seconds_interval" INTEGER,"is_archived" INTEGER,"additional_info" VARCHAR(255),"automatically_create_report" INTEGER,"is_active" INTEGER,"is_start_reconding_allowed" INTEGER,CONSTRAINT "chamber_id"FOREIGN KEY("chamber_id")REFERENCES "chamber"("id"),CONSTRAINT "user_id"FOREIGN KEY("user_id")REFERENCES "application_user"("id"));)sql"))
            .withColumnSince(QStringLiteral("is_start_reconding_allowed"), 4),
        TableLayout(QStringLiteral("record_set"), 0, recordSetText())
            .withColumnSince(QStringLiteral("recordsetId"), 3)
            .withColumnSince(QStringLiteral("chamber_mode"), 6),
        applicationAlarmLayout(),
        TableLayout(QStringLiteral("room"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "room"("id" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"room_name" TEXT,"image_path" TEXT,"image_scale" REAL);)sql")),
        TableLayout(QStringLiteral("room_chamber_position"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "room_chamber_position"("chamber_id" INTEGER PRIMARY KEY NOT NULL,"room_id" INTEGER,"chamber_pos_x" REAL,"chamber_pos_y" REAL,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"),CONSTRAINT "room_id"  FOREIGN KEY("room_id")  REFERENCES "room"("id"));)sql")),
        TableLayout(QStringLiteral("log_entry"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "log_entry"("id" INTEGER PRIMARY KEY NOT NULL,"creation_time" TIMESTAMP,"event_description" TEXT,"user_id" INTEGER,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql")),
        TableLayout(QStringLiteral("meta_recording_has_recording"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "meta_recording_has_recording"("meta_recording_id" INTEGER NOT NULL,"recording_id" INTEGER NOT NULL,CONSTRAINT "meta_recording_id"  FOREIGN KEY("meta_recording_id")  REFERENCES "recording"("id"),CONSTRAINT "recording_id"  FOREIGN KEY("recording_id")  REFERENCES "recording"("id"));)sql")),
        TableLayout(QStringLiteral("record_set_comment"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "record_set_comment"("recordset_id" INTEGER PRIMARY KEY NOT NULL UNIQUE,"user_id" INTEGER,"creation_time" TIMESTAMP,"comment_text" TEXT,CONSTRAINT "recordset_id"  FOREIGN KEY("recordset_id")  REFERENCES "record_set"("id"));)sql")),
        TableLayout(QStringLiteral("tolerance_range"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "tolerance_range"("effective_from" TIMESTAMP NOT NULL,"chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"range_type" INTEGER,"range_min" REAL,"range_max" REAL,PRIMARY KEY("effective_from","chamber_id","signal_id"),CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"));)sql")),
        TableLayout(QStringLiteral("user_has_chamber_signal_visibility_preference"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "user_has_chamber_signal_visibility_preference"("user_id" INTEGER NOT NULL,"chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"),CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id"));)sql")),
        TableLayout(QStringLiteral("user_preferences"), 0,
                    QStringLiteral(R"sql(CREATE TABLE "user_preferences"("user_id" INTEGER PRIMARY KEY NOT NULL,"default_file_format" INTEGER,"localization" INTEGER,"time_format" INTEGER,"date_format" INTEGER,"decimal_format" INTEGER,"temperature_unit" INTEGER,"humidity_unit" INTEGER,CONSTRAINT "user_id"  FOREIGN KEY("user_id")  REFERENCES "application_user"("id"));)sql")),
        TableLayout(databaseVersionInfoString, 1,
                    QStringLiteral("CREATE TABLE \"%1\" (\"version\" INTEGER, \"reason\" TEXT)").arg(databaseVersionInfoString)),
        TableLayout(QStringLiteral("user_recording_config"), 5, QStringLiteral(R"sql(CREATE TABLE "user_recording_config"( "user_id" INTEGER , "recording_id" INTEGER, "config" TEXT, CONSTRAINT "user_id" FOREIGN KEY("user_id") REFERENCES "application_user"("id") ON DELETE CASCADE,CONSTRAINT "recording_id" FOREIGN KEY("recording_id") REFERENCES "recording"("id") ON DELETE CASCADE ))sql")),
        // Versions 13 and 14 declared the foreign key without the cascade; 15 added it.
        TableLayout(QStringLiteral("chamber_has_subscribed_signal"), 13,
                    QStringLiteral(R"sql(CREATE TABLE "chamber_has_subscribed_signal"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,CONSTRAINT "chamber_id"FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")))sql"))
            .withTextSince(15, QStringLiteral(R"sql(CREATE TABLE "chamber_has_subscribed_signal"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")  ON DELETE CASCADE);)sql")),
        TableLayout(QStringLiteral("mail_recipient"), 15, QStringLiteral(R"sql(CREATE TABLE "mail_recipient"("id" INTEGER PRIMARY KEY NOT NULL,"mail_address" TEXT NOT NULL,CONSTRAINT "mail_address_UNIQUE"  UNIQUE("mail_address"));)sql")),
        TableLayout(QStringLiteral("chamber_has_signal_delay"), 16, QStringLiteral(R"sql(CREATE TABLE "chamber_has_signal_delay"("chamber_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL,"delay1_in_seconds" INTEGER,"delay2_in_seconds" INTEGER,CONSTRAINT "chamber_id"  FOREIGN KEY("chamber_id")  REFERENCES "chamber"("id")  ON DELETE CASCADE);)sql")),
        TableLayout(QStringLiteral("user_has_security_question"), 18, QStringLiteral(R"sql(CREATE TABLE "user_has_security_question"(  "user_id" INTEGER NOT NULL,  "question_id" INTEGER NOT NULL,  "answer_hash" BINARY(64),  "answer_salt" BINARY(64),  CONSTRAINT "user_id"    FOREIGN KEY("user_id")    REFERENCES "application_user"("id")    ON DELETE CASCADE);)sql")),
    };
}

TableLayout configurationTable(const char* name, const char* definitions)
{
    return TableLayout(QLatin1String(name), 0,
                       QStringLiteral("CREATE TABLE \"%1\"(%2);").arg(QLatin1String(name), QLatin1String(definitions)));
}

QList<TableLayout> makeConfigurationTables()
{
    return {
        configurationTable("controller", R"sql("id" INTEGER PRIMARY KEY NOT NULL,"type" TEXT)sql"),
        configurationTable("controller_data",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"address" TEXT,"address_type" TEXT,"variable_type" TEXT,"access" TEXT,"description" TEXT,"controller_id" INTEGER,"set_point_nr" INTEGER,"comment" TEXT)sql"),
        configurationTable("chamber_type",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"type" TEXT,"developement_state" TEXT,"size" INTEGER,"voltage" TEXT,"image" TEXT,"description" TEXT,"firmware_start" TEXT,"firmware_ende" TEXT,"setup_kennung" TEXT,"setup_version_start" INTEGER,"setup_version_ende" INTEGER,"kennung_programme" TEXT,"controller_id" INTEGER)sql"),
        configurationTable("additional_info", R"sql("id" INTEGER PRIMARY KEY NOT NULL,"article_nr" TEXT,"info" TEXT)sql"),
        configurationTable("chamber_type_has_additional_info",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"additional_info_id" INTEGER NOT NULL)sql"),
        configurationTable("protocol", R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT)sql"),
        configurationTable("chamber_type_has_protocol",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"protocol_id" INTEGER NOT NULL)sql"),
        configurationTable("value_type",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT,"decimal_places" INTEGER,"color" TEXT)sql"),
        configurationTable("signal",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT,"unit" TEXT,"user_level" INTEGER,"limit_min" REAL,"limit_max" REAL,"bitposition" INTEGER,"time_programmable" INTEGER,"week_programmable" INTEGER,"value_type" INTEGER,"signal_type" TEXT,"set_point_signal" INTEGER,"read" INTEGER,"write_basic" INTEGER,"write_manual" INTEGER,"write_auto" INTEGER)sql"),
        configurationTable("chamber_type_has_signal",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"signal_id" INTEGER NOT NULL)sql"),
        configurationTable("options", R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT,"fix" INTEGER)sql"),
        configurationTable("chamber_type_has_options",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"options_id" INTEGER NOT NULL)sql"),
        configurationTable("control_signals",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT,"bitposition" INTEGER,"userlevel" INTEGER,"read" INTEGER,"write" INTEGER)sql"),
        configurationTable("chamber_type_has_control_signals",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"control_signals_id" INTEGER NOT NULL)sql"),
        configurationTable("chamber_type_has_datalogger_signal",
                           R"sql("datalogger_signal_id" INTEGER NOT NULL,"channel" INTEGER,"chamber_type_id" INTEGER NOT NULL)sql"),
        configurationTable("chamber_type_has_test_signal",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"test_signal_id" INTEGER NOT NULL)sql"),
        configurationTable("tolerance_range",
                           R"sql("id" INTEGER PRIMARY KEY NOT NULL,"name" TEXT,"set_point" INTEGER,"process_value" INTEGER,"range_min" REAL,"range_max" REAL,"delay1" INTEGER,"delay2" INTEGER)sql"),
        configurationTable("chamber_type_has_tolerance_range",
                           R"sql("chamber_type_id" INTEGER NOT NULL,"tolerance_range_id" INTEGER NOT NULL)sql"),
    };
}

} // namespace

const QList<TableLayout>& SampleSchema::productTables()
{
    static const QList<TableLayout> tables = makeProductTables();
    return tables;
}

const QList<TableLayout>& SampleSchema::configurationTables()
{
    static const QList<TableLayout> tables = makeConfigurationTables();
    return tables;
}

const TableLayout& SampleSchema::oddNamesTable()
{
    static const TableLayout table(
        QStringLiteral("report_layout"), 0,
        QStringLiteral(R"sql(CREATE TABLE "report_layout"("id" INTEGER PRIMARY KEY NOT NULL,"order" INTEGER,"column title" TEXT);)sql"));
    return table;
}
