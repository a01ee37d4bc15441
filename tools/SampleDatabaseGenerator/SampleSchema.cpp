/*
 * Describes the sample databases as lists of TableLayout values. Each product table carries its
 * current CREATE TABLE text, the version that added it and the versions that added some of its
 * columns; each configuration table carries one text and no history. A writer asks a layout for
 * its statement and column names at the requested schema version, and TableLayout drops the column
 * definitions younger than that version. Each list is built on the first call of its accessor and
 * kept for the rest of the run, so the returned references stay valid.
 */
#include "SampleSchema.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"

using quorin::base::connection::databaseconnection::TableTexts;
using quorin::base::connection::databaseconnection::databaseVersionInfoString;

namespace {

// The numbers are the schema versions that added each column. For a version 10 file,
// createStatement keeps max_number_of_allowed_failed_logins, report_file_path and
// resume_recordings_on_startup, but drops the rodovoze and quorin columns (12 and 14) and
// security_questions_active (18).
TableLayout globalSettingsLayout()
{
    TableLayout layout(QStringLiteral("global_settings"), 0, TableTexts::globalSettings());
    // Each name must match a quoted column name in the text exactly. A name that matches none is
    // never looked up, and the column it was meant for stays in every version.
    layout.withColumnSince(QStringLiteral("max_number_of_allowed_failed_logins"), 2)
        .withColumnSince(QStringLiteral("report_file_path"), 9)
        .withColumnSince(QStringLiteral("resume_recordings_on_startup"), 9);
    // These three columns arrived together in version 12, and the five of the next loop in version
    // 14.
    for (const char* column : {"rodovoze_ip_address", "rodovoze_port", "rodovoze_num_connection_attempts"})
        layout.withColumnSince(QLatin1String(column), 12);
    for (const char* column : {"quorin_ip_address", "quorin_port", "quorin_num_connection_attempts",
                               "quorin_is_active", "rodovoze_is_active"})
        layout.withColumnSince(QLatin1String(column), 14);
    layout.withColumnSince(QStringLiteral("security_questions_active"), 18);
    return layout;
}

// num_short_desc_args and short_desc_arg_1 to short_desc_arg_5 all came with version 10, so a file
// of any earlier version gets the alarm table without these six columns.
TableLayout applicationAlarmLayout()
{
    TableLayout layout(QStringLiteral("application_alarm"), 0, TableTexts::applicationAlarm());
    layout.withColumnSince(QStringLiteral("num_short_desc_args"), 10);
    for (int argument = 1; argument <= 5; ++argument)
        layout.withColumnSince(QStringLiteral("short_desc_arg_%1").arg(argument), 10);
    return layout;
}

// The texts are the current schema's. The layouts of the tables that no version changed (log
// entries, the visibility preferences, cameras, the program tables, ...) are not recorded in any
// history; they are written as the database layer uses them, so that a converted sample opens there.
QList<TableLayout> makeProductTables()
{
    // The list order is the creation order, and the second argument is the version that added the
    // table. A version 0 file therefore has no version-info table, and a version 12 file stops
    // before chamber_has_subscribed_signal (13). The chained calls act on a temporary, which the
    // list element copies before the temporary ends. For chamber_has_subscribed_signal, versions
    // 13 and 14 get the first text and versions 15 and later the second.
    return {
        TableLayout(QStringLiteral("application_user"), 0, TableTexts::applicationUser())
            .withColumnSince(QStringLiteral("number_failed_security_question_attempts"), 19),
        TableLayout(QStringLiteral("chamber"), 0, TableTexts::chamber())
            .withColumnSince(QStringLiteral("is_subscribed"), 13),
        globalSettingsLayout(),
        TableLayout(QStringLiteral("program"), 0, TableTexts::program())
            .withColumnSince(QStringLiteral("chamber_type_id"), 7),
        TableLayout(QStringLiteral("recording"), 0, TableTexts::recording())
            .withColumnSince(QStringLiteral("is_start_reconding_allowed"), 4),
        TableLayout(QStringLiteral("record_set"), 0, TableTexts::recordSet())
            .withColumnSince(QStringLiteral("recordsetId"), 3)
            .withColumnSince(QStringLiteral("chamber_mode"), 6),
        applicationAlarmLayout(),
        TableLayout(QStringLiteral("room"), 0, TableTexts::room()),
        TableLayout(QStringLiteral("room_chamber_position"), 0, TableTexts::roomChamberPosition()),
        TableLayout(QStringLiteral("log_entry"), 0, TableTexts::logEntry()),
        TableLayout(QStringLiteral("meta_recording_has_recording"), 0, TableTexts::metaRecordingHasRecording()),
        TableLayout(QStringLiteral("record_set_comment"), 0, TableTexts::recordSetComment()),
        TableLayout(QStringLiteral("tolerance_range"), 0, TableTexts::toleranceRange()),
        TableLayout(QStringLiteral("user_has_chamber_signal_visibility_preference"), 0,
                    TableTexts::userHasChamberSignalVisibilityPreference()),
        TableLayout(QStringLiteral("user_preferences"), 0, TableTexts::userPreferences()),
        TableLayout(QStringLiteral("alarm_has_signal"), 0, TableTexts::alarmHasSignal()),
        TableLayout(QStringLiteral("camera"), 0, TableTexts::camera()),
        TableLayout(QStringLiteral("chamber_has_custom_signal_name"), 0, TableTexts::chamberHasCustomSignalName()),
        TableLayout(QStringLiteral("recording_has_signal_column"), 0, TableTexts::recordingHasSignalColumn()),
        TableLayout(QStringLiteral("program_section"), 0, TableTexts::programSection()),
        TableLayout(QStringLiteral("program_step"), 0, TableTexts::programStep()),
        TableLayout(QStringLiteral("program_setpoint"), 0, TableTexts::programSetpoint()),
        TableLayout(QStringLiteral("program_step_repetition"), 0, TableTexts::programStepRepetition()),
        TableLayout(databaseVersionInfoString, 1, TableTexts::databaseVersionInfo()),
        TableLayout(QStringLiteral("user_recording_config"), 5, TableTexts::userRecordingConfig()),
        // Versions 13 and 14 declared the foreign key without the cascade; 15 added it.
        TableLayout(QStringLiteral("chamber_has_subscribed_signal"), 13,
                    TableTexts::chamberHasSubscribedSignalUpToVersion12())
            .withTextSince(15, TableTexts::chamberHasSubscribedSignal()),
        TableLayout(QStringLiteral("mail_recipient"), 15, TableTexts::mailRecipient()),
        TableLayout(QStringLiteral("chamber_has_signal_delay"), 16, TableTexts::chamberHasSignalDelay()),
        TableLayout(QStringLiteral("user_has_security_question"), 18, TableTexts::userHasSecurityQuestion()),
    };
}

// Wraps a comma-separated list of definitions as CREATE TABLE "name"(definitions); with version 0
// and no column history, so every version gets this text unchanged. For example,
// configurationTable("protocol", ...) yields CREATE TABLE "protocol"("id" INTEGER PRIMARY KEY NOT
// NULL,"name" TEXT); and its columns are id and name. A definition is listed as a column only if
// it starts with its quoted name.
TableLayout configurationTable(const char* name, const char* definitions)
{
    return TableLayout(QLatin1String(name), 0,
                       QStringLiteral("CREATE TABLE \"%1\"(%2);").arg(QLatin1String(name), QLatin1String(definitions)));
}

QList<TableLayout> makeConfigurationTables()
{
    // None of these tables depends on the version, so every requested version gets the same
    // statements. The order of the list is the order in which the tables are created.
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
        configurationTable("activity_access",
                           R"sql("component_id" INTEGER NOT NULL,"activity_id" INTEGER NOT NULL,"min_user_level" INTEGER NOT NULL)sql"),
    };
}

} // namespace

const QList<TableLayout>& SampleSchema::productTables()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe. Later calls return the same list.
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
    // The blank in "column title" stays inside the quoted name, so splitting at commas leaves this
    // table's definitions intact. columnNames returns order and column title without quotes, so
    // any SQL built from them has to quote them again.
    static const TableLayout table(
        QStringLiteral("report_layout"), 0,
        QStringLiteral(R"sql(CREATE TABLE "report_layout"("id" INTEGER PRIMARY KEY NOT NULL,"order" INTEGER,"column title" TEXT);)sql"));
    return table;
}
