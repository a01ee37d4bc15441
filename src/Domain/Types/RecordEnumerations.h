#pragma once

// The numbering of the small enumerations that the records carry. The values marked "fixed"
// are stored or exchanged with a meaning known elsewhere; all others were chosen here, once.

#include "Domain/Types/EnumValues.h"

#include <QMetaType>

namespace quorin::domain::types {

// How the application talks to a chamber controller (ids of table protocol).
enum class ChamberProtocol : int {
    INVALID_PROTOCOL = 0,
    MODBUS_RTU = 1,          // serial, needs a Modbus address
    OPC_UA = 2,
    MODBUS_TCP = 3,          // fixed: network, needs a Modbus address; converted files move chambers to it
    HTTP_JSON = 4,
    SERIAL_ASCII = 5,        // serial
    MODBUS_RTU_OVER_TCP = 6, // network, needs a Modbus address
    MODBUS_ASCII = 7,        // serial, needs a Modbus address
    NO_PROTOCOL = 100,       // fixed: stored as NULL
};

template <>
struct EnumValues<ChamberProtocol>
{
    static bool contains(qint64 value)
    {
        return (value >= qint64(ChamberProtocol::INVALID_PROTOCOL) && value <= qint64(ChamberProtocol::MODBUS_ASCII))
            || value == qint64(ChamberProtocol::NO_PROTOCOL);
    }
};

// The adapter between the computer and a serial chamber.
enum class Converter : int {
    NO_CONVERTER = -1,       // fixed: written by the conversion; NULL reads as this too
    UNKNOWN_CONVERTER = 0,
    SERIAL_TO_ETHERNET = 1,
    USB_TO_SERIAL = 2,
};
template <>
struct EnumValues<Converter> : EnumRange<Converter, Converter::NO_CONVERTER, Converter::USB_TO_SERIAL> {};

// Fixed by the texts of the configuration database ("process_value", "set_point", ...).
enum class SignalType : int {
    PROCESS_VALUE = 0,
    SET_POINT = 1,
    SET_POINT_PROCESS_VALUE = 2,
    UNKNOWN_SIGNAL_TYPE = 3,
};
template <>
struct EnumValues<SignalType> : EnumRange<SignalType, SignalType::PROCESS_VALUE, SignalType::UNKNOWN_SIGNAL_TYPE> {};

enum class FileFormat : int {
    UNKNOWN_FORMAT = -1,
    NO_FORMAT = 0,
    PDF = 1,
    CSV = 2,
    XLSX = 3,
};
template <>
struct EnumValues<FileFormat> : EnumRange<FileFormat, FileFormat::UNKNOWN_FORMAT, FileFormat::XLSX> {};

struct ActivationState
{
    enum State : int {
        UNKNOWN = -1,
        INACTIVE = 0,
        ACTIVE = 1,
    };
};
template <>
struct EnumValues<ActivationState::State>
    : EnumRange<ActivationState::State, ActivationState::UNKNOWN, ActivationState::ACTIVE> {};

struct ChamberOperationMode
{
    enum Mode : int {
        UNKNOWN_MODE = 0,
        MANUAL = 1,
        AUTOMATIC = 2,
        PROGRAM = 3,
        OFF = 4,
    };
};
template <>
struct EnumValues<ChamberOperationMode::Mode>
    : EnumRange<ChamberOperationMode::Mode, ChamberOperationMode::UNKNOWN_MODE, ChamberOperationMode::OFF> {};

struct RecordsetAlarm
{
    enum Alarm : int {
        NO_ALARM = 0, // fixed: stored as NULL
        TOLERANCE_VIOLATION = 1,
        COLLECTIVE_ALARM = 2,
        CONNECTION_ALARM = 3,
    };
};
template <>
struct EnumValues<RecordsetAlarm::Alarm>
    : EnumRange<RecordsetAlarm::Alarm, RecordsetAlarm::NO_ALARM, RecordsetAlarm::CONNECTION_ALARM> {};

struct BackupInterval
{
    enum Interval : int {
        NO_BACKUP = 0,
        DAILY = 1,       // fixed
        WEEKLY = 2,      // fixed
        TWICE_MONTHLY = 3, // fixed: day of month and 14 days later
        MONTHLY = 4,     // fixed
    };
};
template <>
struct EnumValues<BackupInterval::Interval>
    : EnumRange<BackupInterval::Interval, BackupInterval::NO_BACKUP, BackupInterval::MONTHLY> {};

// The report interval of a recording and of the report configuration.
struct ReportInterval
{
    enum Interval : int {
        NO_INTERVAL = -1, // none chosen; never part of a recording's flag word
        DAILY = 0,    // fixed
        WEEKLY = 1,   // fixed
        MONTHLY = 2,  // fixed
        ON_STOP = 3,  // fixed
    };
};
template <>
struct EnumValues<ReportInterval::Interval>
    : EnumRange<ReportInterval::Interval, ReportInterval::NO_INTERVAL, ReportInterval::ON_STOP> {};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberProtocol)
Q_DECLARE_METATYPE(quorin::domain::types::FileFormat)
