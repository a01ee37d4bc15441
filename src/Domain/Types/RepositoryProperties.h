#pragma once

// Column selectors of the tables that the chamber, configuration and room repositories read;
// each value names one column (see the column lookups of the database layer).

namespace quorin::domain::types {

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

enum class RoomProperty : int { ID = 0, ROOM_NAME = 1, IMAGE_PATH = 2, IMAGE_SCALE = 3 };

enum class RoomChamberPositionProperty : int { CHAMBER_ID = 0, ROOM_ID = 1, CHAMBER_POS_X = 2, CHAMBER_POS_Y = 3 };

enum class AdditionalInfoProperty : int { ID = 0, ARTICLE_NR = 1, INFO = 2 };

enum class ControllerProperty : int { ID = 0, TYPE = 1 };

enum class ValueTypeProperty : int { ID = 0, NAME = 1, DECIMAL_PLACES = 2, COLOR = 3 };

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

} // namespace quorin::domain::types
