/*
 * Defines the table that ties each control-signal role to the controller names it may appear
 * under, along with the ControlSignal constructor and equality.
 */
#include "Domain/Types/ControlSignal.h"

#include <tuple>

namespace quorin::domain::types {

// This is a multimap because one role can have several names: SECTION_NUMBER has three and
// HALT_SIGNAL_TOLERANCE one. values(role) returns all of them, and each name appears under only
// one role.
const QMultiMap<ControlSignal::ControlSignalEnum, QString> ControlSignal::controlSignalMap_ = {
    {PROGRAM_TIME_REMAINING, QStringLiteral("Ctrl_Prog_Time_Remaining")},
    {PROGRAM_TIME_REMAINING, QStringLiteral("Ctrl_Prog_Remaining")},
    {PROGRAM_TIME_ELAPSED, QStringLiteral("Ctrl_Prog_Time_Elapsed")},
    {PROGRAM_TIME_ELAPSED, QStringLiteral("Ctrl_Prog_Elapsed")},
    {PROGRAM_NUMBER, QStringLiteral("Ctrl_Prog_ProgNumber")},
    {PROGRAM_NUMBER, QStringLiteral("Ctrl_Prog_Act_ProgNumber")},
    {HALT_SIGNAL, QStringLiteral("Ctrl_Prog_HaltSignal")},
    {HALT_SIGNAL_TOLERANCE, QStringLiteral("Ctrl_Prog_HaltSignal_Tolerance")},
    {SECTION_NUMBER, QStringLiteral("Ctrl_Prog_SectNr_ZP1")},
    {SECTION_NUMBER, QStringLiteral("Ctrl_Prog_SectNumber")},
    {SECTION_NUMBER, QStringLiteral("Ctrl_Prog_Act_SectNumber")},
};

ControlSignal::ControlSignal(const ControlSignalId& id, const QString& name, int bitPosition, UserLevel userLevel,
                             const ControllerAddress& readAddress, const ControllerAddress& writeAddress)
    : id_(id), name_(name), bitPosition_(bitPosition), userLevel_(userLevel), readAddress_(readAddress),
      writeAddress_(writeAddress)
{
}

bool operator==(const ControlSignal& lhs, const ControlSignal& rhs)
{
    // Addresses are compared by value here, whereas ChamberSignal holds its addresses by shared
    // pointer.
    return std::tie(lhs.id_, lhs.name_, lhs.bitPosition_, lhs.userLevel_, lhs.readAddress_, lhs.writeAddress_)
        == std::tie(rhs.id_, rhs.name_, rhs.bitPosition_, rhs.userLevel_, rhs.readAddress_, rhs.writeAddress_);
}

} // namespace quorin::domain::types
