/*
 * Declares the ChamberSignal value type. Identity, display settings, limits, bit position and
 * programming flags are held by value, while the set-point partner and up to four controller
 * addresses are held by shared pointer. Copies share those parts, so setSetPointSignal changes
 * only the pointer in this copy. Read or write capability is not stored but derived from which
 * addresses are present.
 */
#pragma once

#include "Domain/Types/ControllerAddress.h"
#include "Domain/Types/Enumerations.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/Unit.h"

#include <QColor>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

#include <limits>

namespace quorin::domain::types {

// One signal of a chamber type: what it measures or sets, how it is shown and where it lives
// in the controller. The set-point partner and the controller addresses are shared, immutable
// parts of the configuration.
class ChamberSignal
{
public:
    // A default signal has an invalid unit, the widest float limits, no bit position, no partner
    // and no addresses, so it is neither readable nor writable.
    ChamberSignal() = default;
    ChamberSignal(const SignalId& id, const QString& name, Unit::UnitId unit, const QColor& color, int decimalPlaces,
                  UserLevel userLevel, float lowerLimit, float upperLimit, int bitPosition, SignalType signalType,
                  const QSharedPointer<ChamberSignal>& setPointSignal, bool timeProgrammable, bool weekProgrammable,
                  const QSharedPointer<ControllerAddress>& readAddress,
                  const QSharedPointer<ControllerAddress>& writeBasicAddress,
                  const QSharedPointer<ControllerAddress>& writeManualAddress,
                  const QSharedPointer<ControllerAddress>& writeAutoAddress);

    SignalId getId() const { return id_; }
    QString getName() const { return name_; }
    Unit::UnitId getUnit() const { return unit_; }
    QColor getColor() const { return color_; }
    int getDecimalPlaces() const { return decimalPlaces_; }
    UserLevel getUserLevel() const { return userLevel_; }
    float getLowerLimit() const { return lowerLimit_; }
    float getUpperLimit() const { return upperLimit_; }
    int getBitPosition() const { return bitPosition_; }
    SignalType getSignalType() const { return signalType_; }
    QSharedPointer<ChamberSignal> getSetPointSignal() const { return setPointSignal_; }
    bool isTimeProgrammable() const { return timeProgrammable_; }
    bool isWeekProgrammable() const { return weekProgrammable_; }
    QSharedPointer<ControllerAddress> getReadAddress() const { return readAddress_; }
    QSharedPointer<ControllerAddress> getWriteBasicAddress() const { return writeBasicAddress_; }
    QSharedPointer<ControllerAddress> getWriteManualAddress() const { return writeManualAddress_; }
    QSharedPointer<ControllerAddress> getWriteAutoAddress() const { return writeAutoAddress_; }

    // A chamber may rename its signals.
    void setName(const QString& name) { name_ = name; }
    // Replaces only the pointer in this copy; other copies keep their previous partner.
    void setSetPointSignal(const QSharedPointer<ChamberSignal>& setPointSignal) { setPointSignal_ = setPointSignal; }

    bool isReadSignal() const;
    bool isWriteSignal() const;
    bool isReadOnlySignal() const;
    bool isAlarmSignal() const;
    bool isSubscribable() const;
    bool isDigitalSignal() const;

    // The offset is a quarter of the range; the Max and Min variants add it to the upper limit and
    // subtract it from the lower.
    float getTolarenceOffset() const;
    float getToleranceLimitMax() const;
    float getToleranceLimitMin() const;

    friend bool operator==(const ChamberSignal& lhs, const ChamberSignal& rhs);
    friend bool operator!=(const ChamberSignal& lhs, const ChamberSignal& rhs) { return !(lhs == rhs); }
    // Process values without a set-point partner first (by id), then the others by their partner's id.
    friend bool operator<(const ChamberSignal& lhs, const ChamberSignal& rhs);
    // Defined through operator< with the arguments swapped, so the two orders cannot disagree.
    friend bool operator>(const ChamberSignal& lhs, const ChamberSignal& rhs) { return rhs < lhs; }

private:
    QList<QSharedPointer<ControllerAddress>> presentAddresses() const;

    SignalId id_;
    QString name_;
    Unit::UnitId unit_ = Unit::INVALID_UNIT;
    QColor color_;
    int decimalPlaces_ = 0;
    UserLevel userLevel_ = UserLevel::BASIC;
    // Unlimited until the configuration says otherwise (+-3.4028235e38).
    float lowerLimit_ = std::numeric_limits<float>::lowest();
    float upperLimit_ = std::numeric_limits<float>::max();
    // -1 means the signal is not a single bit; isDigitalSignal treats any other value as digital.
    int bitPosition_ = -1;
    SignalType signalType_ = SignalType::UNKNOWN_SIGNAL_TYPE;
    // Null when the signal has no set-point partner; operator< sorts such signals first.
    QSharedPointer<ChamberSignal> setPointSignal_;
    bool timeProgrammable_ = false;
    bool weekProgrammable_ = false;
    // A null address means the signal has no read or write path of that kind.
    QSharedPointer<ControllerAddress> readAddress_;
    QSharedPointer<ControllerAddress> writeBasicAddress_;
    QSharedPointer<ControllerAddress> writeManualAddress_;
    QSharedPointer<ControllerAddress> writeAutoAddress_;
};

// Hashes only the id, which stays consistent with operator== because equal signals have equal ids.
uint qHash(const ChamberSignal& signal, uint seed = 0);

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberSignal)
