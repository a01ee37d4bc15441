/*
 * Implements the queries a ChamberSignal answers about itself, together with its ordering,
 * equality and hashing. Whether a signal reads or writes follows only from which of its four
 * controller addresses are set. Digital and subscribable are derived from those addresses plus
 * unit, bit position and user level. Tolerance limits widen the configured range by a quarter of
 * its width on each side. Equality compares plain fields first and then the shared parts by value,
 * while the hash uses only the id, so equal signals always hash alike.
 */
#include "Domain/Types/ChamberSignal.h"

#include <algorithm>
#include <tuple>

namespace quorin::domain::types {

namespace {

// This is the share of the configured range added beyond each limit; a range of 0 to 100 gains 25
// on both sides.
constexpr float toleranceOffsetFactor = 0.25f;

// Shared parts count as equal when both are missing or both hold equal values.
template<typename T>
bool sharedEqual(const QSharedPointer<T>& lhs, const QSharedPointer<T>& rhs)
{
    // A missing part equals only another missing part, and this check also keeps the dereference
    // below off null pointers.
    if (lhs.isNull() || rhs.isNull())
        return lhs.isNull() == rhs.isNull();
    // Identical pointers short-circuit; otherwise values are compared, which for a set-point
    // partner runs the full ChamberSignal comparison again, including that partner's own partner.
    return lhs == rhs || *lhs == *rhs;
}

} // namespace

ChamberSignal::ChamberSignal(const SignalId& id, const QString& name, Unit::UnitId unit, const QColor& color,
                             int decimalPlaces, UserLevel userLevel, float lowerLimit, float upperLimit,
                             int bitPosition, SignalType signalType,
                             const QSharedPointer<ChamberSignal>& setPointSignal, bool timeProgrammable,
                             bool weekProgrammable, const QSharedPointer<ControllerAddress>& readAddress,
                             const QSharedPointer<ControllerAddress>& writeBasicAddress,
                             const QSharedPointer<ControllerAddress>& writeManualAddress,
                             const QSharedPointer<ControllerAddress>& writeAutoAddress)
    : id_(id), name_(name), unit_(unit), color_(color), decimalPlaces_(decimalPlaces), userLevel_(userLevel),
      lowerLimit_(lowerLimit), upperLimit_(upperLimit), bitPosition_(bitPosition), signalType_(signalType),
      setPointSignal_(setPointSignal), timeProgrammable_(timeProgrammable), weekProgrammable_(weekProgrammable),
      readAddress_(readAddress), writeBasicAddress_(writeBasicAddress), writeManualAddress_(writeManualAddress),
      writeAutoAddress_(writeAutoAddress)
{
}

bool ChamberSignal::isReadSignal() const
{
    return !readAddress_.isNull();
}

bool ChamberSignal::isWriteSignal() const
{
    // Any one of the three write addresses makes the signal writable.
    return !writeBasicAddress_.isNull() || !writeManualAddress_.isNull() || !writeAutoAddress_.isNull();
}

bool ChamberSignal::isReadOnlySignal() const
{
    return isReadSignal() && !isWriteSignal();
}

bool ChamberSignal::isAlarmSignal() const
{
    // The alarm is recognised by its exact name only, so renaming this signal through setName
    // stops it counting as the alarm.
    return name_ == QLatin1String("PV_Collective_Alarm");
}

bool ChamberSignal::isSubscribable() const
{
    // Relies on the numeric order of UserLevel: only levels below ADVANCED qualify, and writable
    // signals are excluded even at those levels.
    return static_cast<int>(userLevel_) < static_cast<int>(UserLevel::ADVANCED) && !isWriteSignal();
}

bool ChamberSignal::isDigitalSignal() const
{
    if (unit_ == Unit::BOOLEAN)
        return true;
    const auto addresses = presentAddresses();
    // std::all_of below would return true for an empty list, so a signal without addresses returns
    // false here first.
    if (addresses.isEmpty())
        return false;
    // Any bit position other than -1 marks a single bit, which is digital whatever the address
    // types.
    if (bitPosition_ != -1)
        return true;
    // Every present address must hold a Bool. Example: a Bool read address with an Int write
    // address gives false.
    return std::all_of(addresses.cbegin(), addresses.cend(), [](const QSharedPointer<ControllerAddress>& address) {
        return address->getVariableType() == QMetaType::Bool;
    });
}

float ChamberSignal::getTolarenceOffset() const
{
    // Example: limits -20 and 80 give (80 + 20) * 0.25 = 25, so the tolerance limits become -45
    // and 105.
    return (upperLimit_ - lowerLimit_) * toleranceOffsetFactor;
}

float ChamberSignal::getToleranceLimitMax() const
{
    return upperLimit_ + getTolarenceOffset();
}

float ChamberSignal::getToleranceLimitMin() const
{
    return lowerLimit_ - getTolarenceOffset();
}

QList<QSharedPointer<ControllerAddress>> ChamberSignal::presentAddresses() const
{
    QList<QSharedPointer<ControllerAddress>> addresses;
    // The addresses come out in the fixed order read, basic, manual, auto, with missing ones
    // skipped.
    for (const auto& address : {readAddress_, writeBasicAddress_, writeManualAddress_, writeAutoAddress_}) {
        if (!address.isNull())
            addresses.append(address);
    }
    return addresses;
}

bool operator==(const ChamberSignal& lhs, const ChamberSignal& rhs)
{
    return std::tie(lhs.id_, lhs.name_, lhs.unit_, lhs.color_, lhs.decimalPlaces_, lhs.userLevel_, lhs.lowerLimit_,
                    lhs.upperLimit_, lhs.bitPosition_, lhs.signalType_, lhs.timeProgrammable_,
                    lhs.weekProgrammable_)
        == std::tie(rhs.id_, rhs.name_, rhs.unit_, rhs.color_, rhs.decimalPlaces_, rhs.userLevel_, rhs.lowerLimit_,
                    rhs.upperLimit_, rhs.bitPosition_, rhs.signalType_, rhs.timeProgrammable_,
                    rhs.weekProgrammable_)
        && sharedEqual(lhs.setPointSignal_, rhs.setPointSignal_) && sharedEqual(lhs.readAddress_, rhs.readAddress_)
        && sharedEqual(lhs.writeBasicAddress_, rhs.writeBasicAddress_)
        && sharedEqual(lhs.writeManualAddress_, rhs.writeManualAddress_)
        && sharedEqual(lhs.writeAutoAddress_, rhs.writeAutoAddress_);
}

bool operator<(const ChamberSignal& lhs, const ChamberSignal& rhs)
{
    const bool lhsHasSetPoint = !lhs.setPointSignal_.isNull();
    const bool rhsHasSetPoint = !rhs.setPointSignal_.isNull();
    // When only one side has a partner, the side without one comes first: true exactly when rhs
    // has the partner.
    if (lhsHasSetPoint != rhsHasSetPoint)
        return rhsHasSetPoint;
    if (!lhsHasSetPoint)
        return lhs.id_ < rhs.id_;
    // Two signals whose partners share an id are neither less nor greater, so their relative order
    // depends on the sorting algorithm.
    return lhs.setPointSignal_->getId() < rhs.setPointSignal_->getId();
}

uint qHash(const ChamberSignal& signal, uint seed)
{
    return static_cast<uint>(signal.getId().getId()) ^ seed;
}

} // namespace quorin::domain::types
