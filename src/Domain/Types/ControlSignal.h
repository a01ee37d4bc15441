#pragma once

#include "Domain/Types/ControlSignalId.h"
#include "Domain/Types/ControllerAddress.h"
#include "Domain/Types/Enumerations.h"

#include <QMetaType>
#include <QMultiMap>
#include <QString>

namespace quorin::domain::types {

// A signal of the controller that steers the chamber rather than measuring it.
class ControlSignal
{
public:
    // The roles a control signal can play; a controller names each role in one of several ways.
    enum ControlSignalEnum : int {
        PROGRAM_TIME_REMAINING = 1,
        PROGRAM_TIME_ELAPSED = 2,
        PROGRAM_NUMBER = 3,
        HALT_SIGNAL = 4,
        HALT_SIGNAL_TOLERANCE = 5,
        SECTION_NUMBER = 6,
    };

    ControlSignal() = default;
    ControlSignal(const ControlSignalId& id, const QString& name, int bitPosition, UserLevel userLevel,
                  const ControllerAddress& readAddress, const ControllerAddress& writeAddress);

    ControlSignalId getId() const { return id_; }
    QString getName() const { return name_; }
    int getBitPosition() const { return bitPosition_; }
    UserLevel getUserLevel() const { return userLevel_; }
    ControllerAddress getReadAddress() const { return readAddress_; }
    ControllerAddress getWriteAddress() const { return writeAddress_; }

    friend bool operator==(const ControlSignal& lhs, const ControlSignal& rhs);
    friend bool operator!=(const ControlSignal& lhs, const ControlSignal& rhs) { return !(lhs == rhs); }

    static const QMultiMap<ControlSignalEnum, QString> controlSignalMap_;

private:
    ControlSignalId id_;
    QString name_;
    int bitPosition_ = -1;
    UserLevel userLevel_ = UserLevel::BASIC;
    ControllerAddress readAddress_;
    ControllerAddress writeAddress_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ControlSignal)
