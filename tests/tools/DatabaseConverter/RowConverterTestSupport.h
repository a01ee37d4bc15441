/*
 * Tests drive an InsertDefaultData converter by feeding it old rows through checkRows(). After
 * each row, checkRows() compares the converter's bind values and prepared text against a
 * hand-written column list and INSERT statement. Input rows and expected results are built as
 * column-to-value maps: sampleValues() gives every column a distinct value, merged(), without()
 * and except() adjust the maps and column lists, and rowOf() lays a map out in column order.
 * describe() turns both sides into labelled text lines, so a mismatch shows both the column and
 * the exact Qt type.
 */
#pragma once

// Shared by the row converter tests: the current column lists and insert statements written out
// by hand, rows built from column/value maps, and a type-exact description of bind values so
// that 3, 3L, "3" and NULL all read differently in a failure message.

#include "InsertDefaultData.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtTest>

namespace rowconvertertest {

// The list is built once on first call and returned by reference. Its order is the order in which
// checkRows() labels bind values, so it must follow the column order of globalSettingsStatement().
inline const QStringList& globalSettingsColumns()
{
    static const QStringList columns = {
        "id", "event_do_repeat", "event_repetition_interval", "report_creation_interval",
        "report_language", "report_file_format", "report_file_prefix", "report_file_path",
        "report_header_logo_path", "report_header_logo_position", "report_header_title",
        "report_watermark_path", "report_enabled_chapters", "report_watermark_text", "base_password",
        "quick_recording_name_template", "quick_recording_seconds_interval",
        "resume_recordings_on_startup", "access_control_active", "security_questions_active",
        "password_validity_period", "screen_lock_timeout", "smtp_server", "smtp_port",
        "smtp_connection_type", "smtp_username", "smtp_password", "smtp_sender", "prealarm_seconds_delay",
        "backup_interval", "backup_time_of_day", "backup_day_of_x", "backup_path", "backup_password",
        "backup_keep_strategy", "backup_keep_num", "max_number_of_allowed_failed_logins",
        "quorin_ip_address", "quorin_port", "quorin_num_connection_attempts", "quorin_is_active",
        "rodovoze_ip_address", "rodovoze_port", "rodovoze_num_connection_attempts", "rodovoze_is_active"
    };
    return columns;
}

inline QString globalSettingsStatement()
{
    return QStringLiteral(
        "INSERT INTO global_settings (id, event_do_repeat, event_repetition_interval, "
        "report_creation_interval, report_language, report_file_format, report_file_prefix, "
        "report_file_path, report_header_logo_path, report_header_logo_position, report_header_title, "
        "report_watermark_path, report_enabled_chapters, report_watermark_text, base_password, "
        "quick_recording_name_template, quick_recording_seconds_interval, resume_recordings_on_startup, "
        "access_control_active, security_questions_active, password_validity_period, "
        "screen_lock_timeout, smtp_server, smtp_port, smtp_connection_type, smtp_username, "
        "smtp_password, smtp_sender, prealarm_seconds_delay, backup_interval, backup_time_of_day, "
        "backup_day_of_x, backup_path, backup_password, backup_keep_strategy, backup_keep_num, "
        "max_number_of_allowed_failed_logins, quorin_ip_address, quorin_port, "
        "quorin_num_connection_attempts, quorin_is_active, rodovoze_ip_address, rodovoze_port, "
        "rodovoze_num_connection_attempts, rodovoze_is_active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
}

// This list follows the column order of applicationUserStatement(), which is also the order of the
// CREATE TABLE text.
inline const QStringList& applicationUserColumns()
{
    static const QStringList columns = {
        "id", "login_name", "mail_address", "password_hash", "password_salt", "password_creation_time",
        "password_is_temporary", "password_expiration_time", "user_level", "number_failed_login_attempts",
        "number_failed_security_question_attempts", "is_banned", "is_deleted", "first_name", "last_name"
    };
    return columns;
}

inline QString applicationUserStatement()
{
    return QStringLiteral(
        "INSERT INTO application_user (id, login_name, mail_address, password_hash, password_salt, "
        "password_creation_time, password_is_temporary, password_expiration_time, user_level, "
        "number_failed_login_attempts, number_failed_security_question_attempts, is_banned, is_deleted, "
        "first_name, last_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// This list follows the column order of applicationAlarmStatement().
inline const QStringList& applicationAlarmColumns()
{
    static const QStringList columns = {
        "id", "alarm_timestamp", "alarm_type", "is_active", "alarm_status", "user_id", "alarm_name",
        "short_description", "num_short_desc_args", "description", "chamber_id", "short_desc_arg_1",
        "short_desc_arg_2", "short_desc_arg_3", "short_desc_arg_4", "short_desc_arg_5"
    };
    return columns;
}

inline QString applicationAlarmStatement()
{
    return QStringLiteral(
        "INSERT INTO application_alarm (id, alarm_timestamp, alarm_type, is_active, alarm_status, "
        "user_id, alarm_name, short_description, num_short_desc_args, description, chamber_id, "
        "short_desc_arg_1, short_desc_arg_2, short_desc_arg_3, short_desc_arg_4, "
        "short_desc_arg_5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// This list follows the column order of chamberStatement().
inline const QStringList& chamberColumns()
{
    static const QStringList columns = {
        "id", "chamber_type_id", "chamber_type_additional_info_id", "serial_no", "is_archived",
        "is_subscribed", "is_active", "chamber_name", "ip_v4_address", "ip_v6_address", "mac_address",
        "modbus_address", "com_port", "parity", "baud_rate", "data_bits", "stop_bits", "protocol_id",
        "converter_id"
    };
    return columns;
}

inline QString chamberStatement()
{
    return QStringLiteral(
        "INSERT INTO chamber (id, chamber_type_id, chamber_type_additional_info_id, serial_no, "
        "is_archived, is_subscribed, is_active, chamber_name, ip_v4_address, ip_v6_address, mac_address, "
        "modbus_address, com_port, parity, baud_rate, data_bits, stop_bits, protocol_id, "
        "converter_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

inline const QStringList& recordingColumns()
{
    // recording_name comes before number_of_recordsets here and in recordingStatement(), which is
    // the reverse of their order in the expected CREATE TABLE text. Bind values are therefore
    // expected in this insert order.
    static const QStringList columns = {
        "id", "recording_name", "number_of_recordsets", "user_id", "free_text", "chamber_id", "start_time",
        "end_time", "seconds_interval", "is_archived", "additional_info", "automatically_create_report",
        "is_active", "is_start_reconding_allowed"
    };
    return columns;
}

inline QString recordingStatement()
{
    return QStringLiteral(
        "INSERT INTO recording (id, recording_name, number_of_recordsets, user_id, free_text, "
        "chamber_id, start_time, end_time, seconds_interval, is_archived, additional_info, "
        "automatically_create_report, is_active, is_start_reconding_allowed) VALUES (?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?)");
}

inline const QStringList& recordSetColumns()
{
    // The list runs from eight named columns through signal_1 to signal_48, in the same order as
    // recordSetStatement().
    static const QStringList columns = {
        "id", "recordsetId", "record_time", "is_retrieved_from_chamber", "recording_id", "alarm_type",
        "chamber_mode", "camera_image_path", "signal_1", "signal_2", "signal_3", "signal_4", "signal_5",
        "signal_6", "signal_7", "signal_8", "signal_9", "signal_10", "signal_11", "signal_12", "signal_13",
        "signal_14", "signal_15", "signal_16", "signal_17", "signal_18", "signal_19", "signal_20",
        "signal_21", "signal_22", "signal_23", "signal_24", "signal_25", "signal_26", "signal_27",
        "signal_28", "signal_29", "signal_30", "signal_31", "signal_32", "signal_33", "signal_34",
        "signal_35", "signal_36", "signal_37", "signal_38", "signal_39", "signal_40", "signal_41",
        "signal_42", "signal_43", "signal_44", "signal_45", "signal_46", "signal_47", "signal_48"
    };
    return columns;
}

inline QString recordSetStatement()
{
    return QStringLiteral(
        "INSERT INTO record_set (id, recordsetId, record_time, is_retrieved_from_chamber, recording_id, "
        "alarm_type, chamber_mode, camera_image_path, signal_1, signal_2, signal_3, signal_4, signal_5, "
        "signal_6, signal_7, signal_8, signal_9, signal_10, signal_11, signal_12, signal_13, signal_14, "
        "signal_15, signal_16, signal_17, signal_18, signal_19, signal_20, signal_21, signal_22, "
        "signal_23, signal_24, signal_25, signal_26, signal_27, signal_28, signal_29, signal_30, "
        "signal_31, signal_32, signal_33, signal_34, signal_35, signal_36, signal_37, signal_38, "
        "signal_39, signal_40, signal_41, signal_42, signal_43, signal_44, signal_45, signal_46, "
        "signal_47, signal_48) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
}

// "int 3", "qlonglong 3", "QString 3", "bool false", "QString NULL", "NULL (invalid)".
inline QString describe(const QVariant& value)
{
    // Invalid is checked first because an invalid QVariant has no type name. This keeps an absent
    // value, shown as "NULL (invalid)", apart from a typed null such as "QString NULL".
    if (!value.isValid())
        return QStringLiteral("NULL (invalid)");
    const QString type = QString::fromLatin1(value.typeName());
    if (value.isNull())
        return type + QStringLiteral(" NULL");
    // Byte arrays are printed as hex so binary values stay readable and comparable. For example,
    // the bytes 0x01 and 0xff give "QByteArray 0x01ff".
    if (value.userType() == QMetaType::QByteArray)
        return type + QStringLiteral(" 0x") + QString::fromLatin1(value.toByteArray().toHex());
    // For example, qlonglong 3 gives "qlonglong 3" and the string "3" gives "QString 3", so a
    // change of type alone still makes the lines differ.
    return type + QLatin1Char(' ') + value.toString();
}

// One line per value, named after the column at the same position.
inline QStringList describe(const QStringList& columns, const QList<QVariant>& values)
{
    QStringList lines;
    // The loop runs over the values, not the columns. Extra values get the label "(beyond the
    // columns)", and missing values produce no line, so a length mismatch shows up as lists of
    // different lengths.
    for (int i = 0; i < values.size(); ++i)
        lines.append(columns.value(i, QStringLiteral("(beyond the columns)")) + QStringLiteral(": ")
                     + describe(values.at(i)));
    return lines;
}

// A row in the order of `columns`, taken from `values` by name; a name without value is NULL.
inline QVariantList rowOf(const QStringList& columns, const QVariantMap& values)
{
    QVariantList row;
    // QVariantMap::value returns an invalid QVariant for a missing key, which describe() then
    // shows as "NULL (invalid)". Keys in the map that are not in columns are dropped.
    for (const QString& column : columns)
        row.append(values.value(column));
    return row;
}

// A distinct old value for every column, in a mix of the types the SQLite driver hands out.
inline QVariantMap sampleValues(const QStringList& columns)
{
    QVariantMap values;
    for (int i = 0; i < columns.size(); ++i) {
        // The types cycle with the column index. For id, login_name and mail_address this gives
        // qlonglong 1000, the string "old login_name" and the double 2.25. Because the index or
        // the name is part of each value, no two columns share a value.
        switch (i % 3) {
        case 0: values.insert(columns.at(i), QVariant(qlonglong(1000 + i))); break;
        case 1: values.insert(columns.at(i), QVariant(QStringLiteral("old ") + columns.at(i))); break;
        default: values.insert(columns.at(i), QVariant(i + 0.25)); break;
        }
    }
    return values;
}

inline QVariantMap merged(QVariantMap values, const QVariantMap& overrides)
{
    // The copy of values is changed, not the caller's map. An override wins over an existing key,
    // and an override holding an invalid QVariant reads as NULL in rowOf(), just as an absent key
    // does.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

inline QVariantMap without(QVariantMap values, const QStringList& columns)
{
    // A removed column reads as NULL in rowOf(). Names that are not in the map are ignored.
    for (const QString& column : columns)
        values.remove(column);
    return values;
}

inline QStringList except(QStringList columns, const QStringList& names)
{
    // removeAll drops every occurrence of each name and keeps the order of the rest. Names that
    // are not in the list are ignored.
    for (const QString& name : names)
        columns.removeAll(name);
    return columns;
}

inline QStringList except(const QStringList& columns, const QString& name)
{
    return except(columns, QStringList{name});
}

inline QStringList reversed(const QStringList& columns)
{
    QStringList names;
    // Builds a new list from last to first and leaves the input unchanged.
    for (auto it = columns.crbegin(); it != columns.crend(); ++it)
        names.append(*it);
    return names;
}

// Feeds `rows` one after the other; after each, the bind values must be `expected[i]` spread
// over `targetColumns` (NULL where the map has nothing) and the text must be `statement`.
inline void checkRows(InsertDefaultData& converter, const QList<QVariantList>& rows,
                      const QList<QVariantMap>& expected, const QStringList& targetColumns,
                      const QString& statement)
{
    // A failed QCOMPARE returns from checkRows() only, skipping the remaining rows, while the
    // calling test function keeps running.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        // All rows are fed in order to the same converter object, and each row is checked straight
        // after it is set.
        converter.setValues(rows.at(i));
        // The row index is put at the front of every line, so a mismatch names its row, for
        // example "row 1, user_id: qlonglong 1005".
        const QString prefix = QStringLiteral("row %1, ").arg(i);
        QStringList actualLines;
        QStringList expectedLines;
        // Both sides are turned into description strings before comparing. This is because
        // QVariant equality can treat 3 and qlonglong 3 as equal, while their descriptions differ.
        for (const QString& line : describe(targetColumns, converter.getBindValues()))
            actualLines.append(prefix + line);
        for (const QString& line : describe(targetColumns, rowOf(targetColumns, expected.at(i))))
            expectedLines.append(prefix + line);
        QCOMPARE(actualLines, expectedLines);
        // The prepared text is checked after the bind values on every row, not just the first.
        QCOMPARE(converter.getPreparedQueryString(), statement);
    }
}

} // namespace rowconvertertest
