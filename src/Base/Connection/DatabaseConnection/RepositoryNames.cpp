/*
 * Maps repository tables and property enumerations to SQL names. Each table function returns a
 * fixed string literal; each column function casts its enumeration to int and indexes a static
 * QStringList with it, so every list must follow its enumeration's order. Each static list is
 * built once, on the first call, which C++ makes thread-safe. The seven column lists here are
 * separate copies of the matching arrays in ColumnTables.h and hold the same names in the same
 * order.
 */
#include "Base/Connection/DatabaseConnection/RepositoryNames.h"

#include <QStringList>

namespace quorin::base::connection::databaseconnection::names {

namespace {

// A property value outside its list is a programming error.
QString columnAt(const QStringList& columns, int property)
{
    // Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so in release builds any index reaches
    // the next line.
    Q_ASSERT(property >= 0 && property < columns.size());
    // QStringList::value returns an empty QString for an index outside the list instead of reading
    // past it; index 4 on the four-name room list gives an empty name.
    return columns.value(property);
}

} // namespace

QString lookupChamberTableName()
{
    // QStringLiteral builds the string data at compile time, so each call hands out the same
    // literal without a runtime conversion from a C string.
    return QStringLiteral("chamber");
}

QString lookupChamberCustomSignalNameTableName()
{
    return QStringLiteral("chamber_has_custom_signal_name");
}

QString lookupChamberSignalDelayTableName()
{
    return QStringLiteral("chamber_has_signal_delay");
}

QString lookupChamberSubscribedSignalTableName()
{
    return QStringLiteral("chamber_has_subscribed_signal");
}

QString lookupToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

QString lookupRecordingTableName()
{
    return QStringLiteral("recording");
}

QString lookupRoomTableName()
{
    return QStringLiteral("room");
}

QString lookupRoomChamberPositionTableName()
{
    return QStringLiteral("room_chamber_position");
}

QString lookupAdditionalInfoTableName()
{
    return QStringLiteral("additional_info");
}

QString lookupChamberTypeTableName()
{
    return QStringLiteral("chamber_type");
}

QString lookupChamberTypeHasAdditionalInfoTableName()
{
    return QStringLiteral("chamber_type_has_additional_info");
}

QString lookupChamberTypeHasControlSignalTableName()
{
    return QStringLiteral("chamber_type_has_control_signals");
}

QString lookupChamberTypeHasDataloggerSignalTableName()
{
    return QStringLiteral("chamber_type_has_datalogger_signal");
}

QString lookupChamberTypeHasOptionTableName()
{
    return QStringLiteral("chamber_type_has_options");
}

QString lookupChamberTypeHasProtocolTableName()
{
    return QStringLiteral("chamber_type_has_protocol");
}

QString lookupChamberTypeHasSignalTableName()
{
    return QStringLiteral("chamber_type_has_signal");
}

QString lookupChamberTypeHasTestSignalTableName()
{
    return QStringLiteral("chamber_type_has_test_signal");
}

QString lookupChamberTypeHasToleranceRangeTableName()
{
    return QStringLiteral("chamber_type_has_tolerance_range");
}

QString lookupControllerTableName()
{
    return QStringLiteral("controller");
}

QString lookupControllerDataTableName()
{
    return QStringLiteral("controller_data");
}

QString lookupControlSignalTableName()
{
    return QStringLiteral("control_signals");
}

QString lookupDefaultToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

QString lookupOptionTableName()
{
    return QStringLiteral("options");
}

QString lookupProtocolTableName()
{
    return QStringLiteral("protocol");
}

QString lookupSignalTableName()
{
    return QStringLiteral("signal");
}

QString lookupValueTypeTableName()
{
    return QStringLiteral("value_type");
}

QString lookupChamberColumnName(domain::types::ChamberProperty property)
{
    // Must keep the integer order of ChamberProperty: an enumerator whose value is 4 is cast to 4
    // and gets serial_no, the fifth name. The list equals columntables::chamberColumns entry for
    // entry, so a change to one has to be made to the other as well.
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("chamber_name"), QStringLiteral("chamber_type_id"), QStringLiteral("chamber_type_additional_info_id"), QStringLiteral("serial_no"), QStringLiteral("is_archived"), QStringLiteral("is_subscribed"), QStringLiteral("ip_v4_address"), QStringLiteral("ip_v6_address"), QStringLiteral("mac_address"), QStringLiteral("is_active"), QStringLiteral("modbus_address"), QStringLiteral("com_port"), QStringLiteral("baud_rate"), QStringLiteral("data_bits"), QStringLiteral("stop_bits"), QStringLiteral("parity"), QStringLiteral("protocol_id"), QStringLiteral("converter_id"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupRoomColumnName(domain::types::RoomProperty property)
{
    // Four names, so values 0 to 3 are valid; value 3 gives image_scale.
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("room_name"), QStringLiteral("image_path"), QStringLiteral("image_scale"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupRoomChamberPositionColumnName(domain::types::RoomChamberPositionProperty property)
{
    // Starts with chamber_id rather than id, so value 0 here names the chamber key column and
    // value 1 names room_id.
    static const QStringList columns = {
        QStringLiteral("chamber_id"), QStringLiteral("room_id"), QStringLiteral("chamber_pos_x"), QStringLiteral("chamber_pos_y"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupAdditionalInfoColumnName(domain::types::AdditionalInfoProperty property)
{
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("article_nr"), QStringLiteral("info"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupControllerColumnName(domain::types::ControllerProperty property)
{
    // Only two names: values 0 and 1 are the valid ones, and 2 trips the assertion or yields an
    // empty name.
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("type"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupValueTypeColumnName(domain::types::ValueTypeProperty property)
{
    // Value 3 is the last valid one and gives color.
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("decimal_places"), QStringLiteral("color"),
    };
    return columnAt(columns, static_cast<int>(property));
}

QString lookupSignalColumnName(domain::types::SignalProperty property)
{
    // Sixteen names, so values 0 to 15 are valid; value 7 gives user_level and value 12 gives
    // value_type.
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("read"), QStringLiteral("write_basic"), QStringLiteral("write_manual"), QStringLiteral("write_auto"), QStringLiteral("unit"), QStringLiteral("user_level"), QStringLiteral("limit_min"), QStringLiteral("limit_max"), QStringLiteral("bitposition"), QStringLiteral("signal_type"), QStringLiteral("value_type"), QStringLiteral("set_point_signal"), QStringLiteral("time_programmable"), QStringLiteral("week_programmable"),
    };
    return columnAt(columns, static_cast<int>(property));
}

} // namespace quorin::base::connection::databaseconnection::names
