/*
 * Holds the stored record of one chamber: its identity, network and serial connection settings,
 * Modbus address, protocol and converter, room position, and operation and subscription state.
 * Values enter through the long constructor or the setters and leave through by-value getters;
 * none of these checks its input. Equality is split in two so callers can tell a change of room
 * position apart from any other change, and operator== needs both parts to agree.
 * Q_DECLARE_METATYPE lets the record travel inside a QVariant.
 */
#pragma once

#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/MacAddress.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/RoomPosition.h"

#include <QHostAddress>
#include <QMetaType>
#include <QSerialPort>
#include <QString>

namespace quorin::domain::types {

// One monitored climate chamber and how to reach it.
class ChamberData
{
public:
    ChamberData() = default;
    // Takes every field at once in declaration order and stores each as given, so an out-of-range
    // serial setting or Modbus address is kept unchanged.
    ChamberData(const ChamberId& id, const QString& name, const QString& serialNumber, const ChamberTypeId& typeId,
                const QHostAddress& address, const MacAddress& macAddress, ActivationState::State activationState,
                bool archived, const QString& serialPortName, QSerialPort::BaudRate baudRate,
                QSerialPort::DataBits dataBits, QSerialPort::StopBits stopBits, QSerialPort::Parity parity,
                unsigned char modbusAddress, ChamberProtocol protocol, Converter converter,
                const RoomPosition& roomPosition, ChamberOperationMode::Mode operationMode, bool subscribed);

    // Getters hand out copies, so changing a returned value leaves the record untouched; use the
    // matching setter to change the record.
    ChamberId getId() const { return id_; }
    QString getName() const { return name_; }
    QString getSerialNumber() const { return serialNumber_; }
    ChamberTypeId getTypeId() const { return typeId_; }
    QHostAddress getAddress() const { return address_; }
    MacAddress getMacAddress() const { return macAddress_; }
    ActivationState::State getActivationState() const { return activationState_; }
    bool isArchived() const { return archived_; }
    QString getSerialPortName() const { return serialPortName_; }
    QSerialPort::BaudRate getBaudRate() const { return baudRate_; }
    QSerialPort::DataBits getDataBits() const { return dataBits_; }
    QSerialPort::StopBits getStopBits() const { return stopBits_; }
    QSerialPort::Parity getParity() const { return parity_; }
    unsigned char getModbusAddress() const { return modbusAddress_; }
    ChamberProtocol getProtocol() const { return protocol_; }
    Converter getConverter() const { return converter_; }
    RoomPosition getRoomPosition() const { return roomPosition_; }
    ChamberOperationMode::Mode getOperationMode() const { return operationMode_; }
    bool isSubscribed() const { return subscribed_; }

    // Setters assign without checks and notify no one; a caller that needs others informed of a
    // change must do that itself.
    void setId(const ChamberId& id) { id_ = id; }
    void setName(const QString& name) { name_ = name; }
    void setSerialNumber(const QString& serialNumber) { serialNumber_ = serialNumber; }
    void setTypeId(const ChamberTypeId& typeId) { typeId_ = typeId; }
    void setAddress(const QHostAddress& address) { address_ = address; }
    void setMacAddress(const MacAddress& macAddress) { macAddress_ = macAddress; }
    void setActivationState(ActivationState::State state) { activationState_ = state; }
    void setArchived(bool archived) { archived_ = archived; }
    void setSerialPortName(const QString& name) { serialPortName_ = name; }
    void setBaudRate(QSerialPort::BaudRate baudRate) { baudRate_ = baudRate; }
    void setDataBits(QSerialPort::DataBits dataBits) { dataBits_ = dataBits; }
    void setStopBits(QSerialPort::StopBits stopBits) { stopBits_ = stopBits; }
    void setParity(QSerialPort::Parity parity) { parity_ = parity; }
    void setModbusAddress(unsigned char modbusAddress) { modbusAddress_ = modbusAddress; }
    void setProtocol(ChamberProtocol protocol) { protocol_ = protocol; }
    void setConverter(Converter converter) { converter_ = converter; }
    void setRoomPosition(const RoomPosition& roomPosition) { roomPosition_ = roomPosition; }
    void setOperationMode(ChamberOperationMode::Mode mode) { operationMode_ = mode; }
    void setSubscribed(bool subscribed) { subscribed_ = subscribed; }

    // Together with isRoomPositionEqual this forms operator==, so a new field must be compared in
    // one of the two or equality will ignore it.
    bool isEqualWithoutRoomPosition(const ChamberData& other) const;
    bool isRoomPositionEqual(const ChamberData& other) const;
    // Only what decides how the chamber is reached.
    bool isConnectionConfigurationEqual(const ChamberData& other) const;

    // Because && stops at the first false part, the room position is compared only after
    // everything else has matched.
    friend bool operator==(const ChamberData& lhs, const ChamberData& rhs)
    {
        return lhs.isEqualWithoutRoomPosition(rhs) && lhs.isRoomPositionEqual(rhs);
    }
    friend bool operator!=(const ChamberData& lhs, const ChamberData& rhs) { return !(lhs == rhs); }

private:
    ChamberId id_;
    QString name_;
    QString serialNumber_;
    ChamberTypeId typeId_;
    QHostAddress address_;
    MacAddress macAddress_;
    // A default-constructed record starts as unknown, not archived, unsubscribed, with no
    // protocol, no converter and an unknown operation mode.
    ActivationState::State activationState_ = ActivationState::UNKNOWN;
    bool archived_ = false;
    QString serialPortName_;
    // -1 marks an unknown serial setting.
    QSerialPort::BaudRate baudRate_ = static_cast<QSerialPort::BaudRate>(-1);
    QSerialPort::DataBits dataBits_ = static_cast<QSerialPort::DataBits>(-1);
    QSerialPort::StopBits stopBits_ = static_cast<QSerialPort::StopBits>(-1);
    QSerialPort::Parity parity_ = static_cast<QSerialPort::Parity>(-1);
    // An unsigned char limits the Modbus address to 0 through 255, and 0 is the starting value.
    unsigned char modbusAddress_ = 0;
    ChamberProtocol protocol_ = ChamberProtocol::NO_PROTOCOL;
    Converter converter_ = Converter::NO_CONVERTER;
    RoomPosition roomPosition_;
    ChamberOperationMode::Mode operationMode_ = ChamberOperationMode::UNKNOWN_MODE;
    bool subscribed_ = false;
};

} // namespace quorin::domain::types

// Registers the type with Qt's meta-type system so a record can be stored in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::ChamberData)
