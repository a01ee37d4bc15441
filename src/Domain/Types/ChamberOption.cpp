/*
 * Defines the fixed list of option names a chamber type may carry.
 */
#include "Domain/Types/ChamberOption.h"

namespace quorin::domain::types {

// Entries are matched by exact, case-sensitive string comparison, the way
// ChamberTypeData::hasOptionNamed looks for TimeProgram, TimeProgram_QUORIN_4,
// OperatingModeSwitching and Readable_DataStorage, so renaming an entry here does not change those
// checks.
const QStringList ChamberOption::optionNames_ = {
    QStringLiteral("TimeProgram"),
    QStringLiteral("WeekProgram"),
    QStringLiteral("TimeProgram_QUORIN_4"),
    QStringLiteral("WeekProgram_QUORIN_4"),
    QStringLiteral("InteriorSocket"),
    QStringLiteral("ObjectTemperature"),
    QStringLiteral("ControlOutputs_Standard"),
    QStringLiteral("ControlOutputs"),
    QStringLiteral("LightCassettes"),
    QStringLiteral("Prog._Ventilation_Evacuation"),
    QStringLiteral("24V_OK/BatteryVoltage/CO2_EmergencyCooling"),
    QStringLiteral("OperatingModeSwitching"),
    QStringLiteral("HumidControl_on_off"),
    QStringLiteral("Bedewing_Protection"),
    QStringLiteral("CompressedAirDryer"),
    QStringLiteral("Program_Progressbar"),
    QStringLiteral("CollectiveAlarm"),
    QStringLiteral("Readable_DataStorage"),
    QStringLiteral("Active_Humidification"),
    QStringLiteral("Electromechanical_DoorLock"),
    QStringLiteral("Heated_AccessPort"),
    QStringLiteral("CompressedAirValve"),
    QStringLiteral("CO2_Control"),
    QStringLiteral("AlarmOutput"),
    QStringLiteral("InteriorLight"),
    QStringLiteral("ICH_Q1B"),
    QStringLiteral("LQC"),
};

} // namespace quorin::domain::types
