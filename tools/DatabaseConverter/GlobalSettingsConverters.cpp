/*
 * Supplies the target column list of global_settings and, per served version range, fixes the
 * columns that range lacked to the value older rows get.
 */
#include "GlobalSettingsConverters.h"

namespace {

struct AddedColumn
{
    // The name is kept in Latin-1 and converted when it is fixed.
    const char* column;
    // An invalid QVariant stands for NULL, as for the IP addresses and quorin_port.
    QVariant value;
    // The newest old version without the column: a converter serving version v fixes the column
    // when v is at most this number.
    int lastVersionWithout;
};

// The columns global_settings gained over time, with the value an older row gets for them.
const QList<AddedColumn>& addedColumns()
{
    // Built on first use; the order of the entries does not matter, since each entry is checked on
    // its own.
    static const QList<AddedColumn> columns = {
        {"max_number_of_allowed_failed_logins", 3, 1},
        {"report_file_path", QStringLiteral("C:/QUORIN4/Reports"), 8},
        {"resume_recordings_on_startup", false, 8},
        {"rodovoze_ip_address", QVariant(), 11},
        {"rodovoze_port", 42280, 11},
        {"rodovoze_num_connection_attempts", 2, 11},
        {"quorin_ip_address", QVariant(), 13},
        {"quorin_port", QVariant(), 13},
        {"quorin_num_connection_attempts", 2, 13},
        {"quorin_is_active", false, 13},
        {"rodovoze_is_active", false, 13},
        {"security_questions_active", false, 17},
    };
    return columns;
}

} // namespace

// Also built on first use; every constructor hands this one list to CarryOverConverter as the
// target.
const QStringList& GlobalSettingsConverter::targetColumns()
{
    static const QStringList columns = {
        "id", "event_do_repeat", "event_repetition_interval", "report_creation_interval", "report_language",
        "report_file_format", "report_file_prefix", "report_file_path", "report_header_logo_path",
        "report_header_logo_position", "report_header_title", "report_watermark_path", "report_enabled_chapters",
        "report_watermark_text", "base_password", "quick_recording_name_template",
        "quick_recording_seconds_interval", "resume_recordings_on_startup", "access_control_active",
        "security_questions_active", "password_validity_period", "screen_lock_timeout", "smtp_server", "smtp_port",
        "smtp_connection_type", "smtp_username", "smtp_password", "smtp_sender", "prealarm_seconds_delay",
        "backup_interval", "backup_time_of_day", "backup_day_of_x", "backup_path", "backup_password",
        "backup_keep_strategy", "backup_keep_num", "max_number_of_allowed_failed_logins", "quorin_ip_address",
        "quorin_port", "quorin_num_connection_attempts", "quorin_is_active", "rodovoze_ip_address", "rodovoze_port",
        "rodovoze_num_connection_attempts", "rodovoze_is_active",
    };
    return columns;
}

// Fixes no column, so every target column must come from the old row.
GlobalSettingsConverter::GlobalSettingsConverter(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns, targetColumns())
{
}

GlobalSettingsConverter::GlobalSettingsConverter(const QString& table, const QStringList& columns,
                                                 int newestVersionServed)
    : GlobalSettingsConverter(table, columns)
{
    for (const AddedColumn& added : addedColumns()) {
        // Example: served version 11 fixes the nine columns with a bound of 11, 13 or 17; served
        // version 17 fixes only security_questions_active; served version 1 fixes all twelve.
        if (newestVersionServed <= added.lastVersionWithout)
            fixValue(QString::fromLatin1(added.column), added.value);
    }
}

GlobalSettingConverterVersion1::GlobalSettingConverterVersion1(const QString& table, const QStringList& columns)
    : GlobalSettingsConverter(table, columns, 1)
{
}

GlobalSettingConverterVersion8::GlobalSettingConverterVersion8(const QString& table, const QStringList& columns)
    : GlobalSettingsConverter(table, columns, 8)
{
}

GlobalSettingConverterFromVersion11::GlobalSettingConverterFromVersion11(const QString& table, const QStringList& columns)
    : GlobalSettingsConverter(table, columns, 11)
{
}

GlobalSettingConverterFromVersion13::GlobalSettingConverterFromVersion13(const QString& table, const QStringList& columns)
    : GlobalSettingsConverter(table, columns, 13)
{
}

GlobalSettingsConverterFromVersion17::GlobalSettingsConverterFromVersion17(const QString& table, const QStringList& columns)
    : GlobalSettingsConverter(table, columns, 17)
{
}
