/*
 * Builds chamber records and compares them in three parts: identity and state, connection
 * settings, and room position. isEqualWithoutRoomPosition joins the first two parts and
 * isRoomPositionEqual checks the third, so a caller can tell a chamber that was only moved from
 * one whose other settings changed.
 */
#include "Domain/Types/ChamberData.h"

#include <tuple>

namespace quorin::domain::types {

ChamberData::ChamberData(const ChamberId& id, const QString& name, const QString& serialNumber,
                         const ChamberTypeId& typeId, const QHostAddress& address, const MacAddress& macAddress,
                         ActivationState::State activationState, bool archived, const QString& serialPortName,
                         QSerialPort::BaudRate baudRate, QSerialPort::DataBits dataBits,
                         QSerialPort::StopBits stopBits, QSerialPort::Parity parity, unsigned char modbusAddress,
                         ChamberProtocol protocol, Converter converter, const RoomPosition& roomPosition,
                         ChamberOperationMode::Mode operationMode, bool subscribed)
    : id_(id), name_(name), serialNumber_(serialNumber), typeId_(typeId), address_(address),
      macAddress_(macAddress), activationState_(activationState), archived_(archived),
      serialPortName_(serialPortName), baudRate_(baudRate), dataBits_(dataBits), stopBits_(stopBits),
      parity_(parity), modbusAddress_(modbusAddress), protocol_(protocol), converter_(converter),
      roomPosition_(roomPosition), operationMode_(operationMode), subscribed_(subscribed)
{
}

bool ChamberData::isEqualWithoutRoomPosition(const ChamberData& other) const
{
    // std::tie compares the fields in order as tuples of references, without copying them. The
    // address is left out of this tuple because isConnectionConfigurationEqual, which is added
    // after it, covers the address.
    return std::tie(id_, name_, serialNumber_, typeId_, macAddress_, activationState_, archived_,
                    operationMode_, subscribed_)
               == std::tie(other.id_, other.name_, other.serialNumber_, other.typeId_, other.macAddress_,
                           other.activationState_, other.archived_, other.operationMode_, other.subscribed_)
        && isConnectionConfigurationEqual(other);
}

bool ChamberData::isRoomPositionEqual(const ChamberData& other) const
{
    return roomPosition_ == other.roomPosition_;
}

bool ChamberData::isConnectionConfigurationEqual(const ChamberData& other) const
{
    // Compares all serial and network fields whichever protocol and converter are set. For
    // example, changing only the baud rate makes this false even when the chamber is reached by
    // network address.
    return std::tie(converter_, protocol_, address_, modbusAddress_, serialPortName_, baudRate_, dataBits_,
                    stopBits_, parity_)
        == std::tie(other.converter_, other.protocol_, other.address_, other.modbusAddress_, other.serialPortName_,
                    other.baudRate_, other.dataBits_, other.stopBits_, other.parity_);
}

} // namespace quorin::domain::types
