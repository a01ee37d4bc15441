/*
 * Implements the derived queries of a chamber type. Protocol questions check whether the type's
 * protocol list holds any of a fixed set. Program features are found by option name among the
 * ordinary options, and delayed start depends only on the controller type name. Equality compares
 * every field, so chamber signals, control signals and options must also match by value.
 */
#include "Domain/Types/ChamberTypeData.h"

#include <algorithm>
#include <tuple>

namespace quorin::domain::types {

// Stores every argument as given, including the signal maps and option lists, without checking
// that they fit together.
ChamberTypeData::ChamberTypeData(const ChamberTypeId& id, const QString& typeName, const QString& developmentState,
                                 int size, const QString& voltage, const QString& image, const QString& description,
                                 const QString& firmwareStart, const QString& firmwareEnd,
                                 const QString& setupIdentifier, int setupVersionStart, int setupVersionEnd,
                                 const QString& programIdentifier, const QString& articleNumber, const QString& info,
                                 const QString& controllerTypeName, const QList<ChamberProtocol>& protocols,
                                 const QMap<int, ChamberSignal>& chamberSignals,
                                 const QMap<int, ControlSignal>& controlSignals, const QList<ChamberOption>& options,
                                 const QList<ChamberOption>& additionalOptions)
    : id_(id), typeName_(typeName), developmentState_(developmentState), size_(size), voltage_(voltage),
      image_(image), description_(description), firmwareStart_(firmwareStart), firmwareEnd_(firmwareEnd),
      setupIdentifier_(setupIdentifier), setupVersionStart_(setupVersionStart), setupVersionEnd_(setupVersionEnd),
      programIdentifier_(programIdentifier), articleNumber_(articleNumber), info_(info),
      controllerTypeName_(controllerTypeName), protocols_(protocols), chamberSignals_(chamberSignals),
      controlSignals_(controlSignals), options_(options), additionalOptions_(additionalOptions)
{
}

QString ChamberTypeData::getQualifiedTypeName() const
{
    // An empty type name yields an empty result even when size or development state are set.
    if (typeName_.isEmpty())
        return QString();
    QString name = typeName_;
    // A size of 0 or below is left out. Example: type T, size 720, state B gives "T 720 B"; size 0
    // with state B gives "T B".
    if (size_ > 0)
        name += QLatin1Char(' ') + QString::number(size_);
    if (!developmentState_.isEmpty())
        name += QLatin1Char(' ') + developmentState_;
    return name;
}

bool ChamberTypeData::requiresModbusAddress() const
{
    // Any of the four Modbus variants, whether serial or over TCP, needs a Modbus address.
    return supportsAnyProtocol({ChamberProtocol::MODBUS_RTU, ChamberProtocol::MODBUS_TCP,
                                ChamberProtocol::MODBUS_RTU_OVER_TCP, ChamberProtocol::MODBUS_ASCII});
}

bool ChamberTypeData::isSerial() const
{
    // Serial covers Modbus RTU, Modbus ASCII and plain serial ASCII. Example: a type listing only
    // MODBUS_RTU_OVER_TCP needs a Modbus address but is not serial.
    return supportsAnyProtocol(
        {ChamberProtocol::MODBUS_RTU, ChamberProtocol::SERIAL_ASCII, ChamberProtocol::MODBUS_ASCII});
}

bool ChamberTypeData::isProgrammable() const
{
    // Either time-program option makes the type programmable; week-program options alone do not.
    return hasOptionNamed({"TimeProgram", "TimeProgram_QUORIN_4"});
}

bool ChamberTypeData::isProgramStartable() const
{
    return hasOptionNamed({"OperatingModeSwitching"});
}

bool ChamberTypeData::isProgramDelayedStartable() const
{
    // This is an exact, case-sensitive match against the controller type name, independent of
    // options.
    return controllerTypeName_ == QLatin1String("RD4");
}

bool ChamberTypeData::hasDataLogger() const
{
    return hasOptionNamed({"Readable_DataStorage"});
}

ControlSignal ChamberTypeData::getOperatingModeControlSignal() const
{
    // Walks the map in key order and returns the first signal with this name; if there is none it
    // returns a default-constructed ControlSignal, which the caller has to recognise.
    for (const ControlSignal& signal : controlSignals_) {
        if (signal.getName() == QLatin1String("Ctrl_OpMode_Mode"))
            return signal;
    }
    return ControlSignal();
}

bool ChamberTypeData::supportsAnyProtocol(std::initializer_list<ChamberProtocol> protocols) const
{
    return std::any_of(protocols.begin(), protocols.end(),
                       [this](ChamberProtocol protocol) { return protocols_.contains(protocol); });
}

bool ChamberTypeData::hasOptionNamed(std::initializer_list<const char*> names) const
{
    // Only options_ is searched, so a name listed only in additionalOptions_ does not count; names
    // must match exactly, including case.
    return std::any_of(options_.cbegin(), options_.cend(), [names](const ChamberOption& option) {
        return std::any_of(names.begin(), names.end(),
                           [&option](const char* name) { return option.getName() == QLatin1String(name); });
    });
}

bool operator==(const ChamberTypeData& lhs, const ChamberTypeData& rhs)
{
    // Every field takes part, so a new member must be added to both tie lists here.
    return std::tie(lhs.id_, lhs.typeName_, lhs.developmentState_, lhs.size_, lhs.voltage_, lhs.image_,
                    lhs.description_, lhs.firmwareStart_, lhs.firmwareEnd_, lhs.setupIdentifier_,
                    lhs.setupVersionStart_, lhs.setupVersionEnd_, lhs.programIdentifier_, lhs.articleNumber_,
                    lhs.info_, lhs.controllerTypeName_, lhs.protocols_, lhs.chamberSignals_, lhs.controlSignals_,
                    lhs.options_, lhs.additionalOptions_)
        == std::tie(rhs.id_, rhs.typeName_, rhs.developmentState_, rhs.size_, rhs.voltage_, rhs.image_,
                    rhs.description_, rhs.firmwareStart_, rhs.firmwareEnd_, rhs.setupIdentifier_,
                    rhs.setupVersionStart_, rhs.setupVersionEnd_, rhs.programIdentifier_, rhs.articleNumber_,
                    rhs.info_, rhs.controllerTypeName_, rhs.protocols_, rhs.chamberSignals_, rhs.controlSignals_,
                    rhs.options_, rhs.additionalOptions_);
}

} // namespace quorin::domain::types
