/*
 * Declares the ChamberTypeData value type for one chamber type of the configuration database. It
 * holds descriptive strings, firmware and setup version bounds, the supported protocols, chamber
 * and control signals keyed by int, and two option lists. After construction only the id and the
 * chamber signals can be changed. The capability queries only read these fields and store nothing.
 */
#pragma once

#include "Domain/Types/ChamberOption.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/ChamberTypeId.h"
#include "Domain/Types/ControlSignal.h"
#include "Domain/Types/RecordEnumerations.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// One chamber type of the configuration database with its signals, control signals and options.
class ChamberTypeData
{
public:
    // A default type has an empty ChamberTypeId, no name, size 0 and empty lists, so its boolean
    // queries return false and getQualifiedTypeName returns an empty string.
    ChamberTypeData() = default;
    ChamberTypeData(const ChamberTypeId& id, const QString& typeName, const QString& developmentState, int size,
                    const QString& voltage, const QString& image, const QString& description,
                    const QString& firmwareStart, const QString& firmwareEnd, const QString& setupIdentifier,
                    int setupVersionStart, int setupVersionEnd, const QString& programIdentifier,
                    const QString& articleNumber, const QString& info, const QString& controllerTypeName,
                    const QList<ChamberProtocol>& protocols, const QMap<int, ChamberSignal>& chamberSignals,
                    const QMap<int, ControlSignal>& controlSignals, const QList<ChamberOption>& options,
                    const QList<ChamberOption>& additionalOptions);

    ChamberTypeId getId() const { return id_; }
    QString getTypeName() const { return typeName_; }
    QString getDevelopmentState() const { return developmentState_; }
    int getSize() const { return size_; }
    QString getVoltage() const { return voltage_; }
    QString getImage() const { return image_; }
    QString getDescription() const { return description_; }
    QString getFirmwareStart() const { return firmwareStart_; }
    QString getFirmwareEnd() const { return firmwareEnd_; }
    QString getSetupIdentifier() const { return setupIdentifier_; }
    int getSetupVersionStart() const { return setupVersionStart_; }
    int getSetupVersionEnd() const { return setupVersionEnd_; }
    QString getProgramIdentifier() const { return programIdentifier_; }
    QString getArticleNumber() const { return articleNumber_; }
    QString getInfo() const { return info_; }
    QString getControllerTypeName() const { return controllerTypeName_; }
    // Containers are returned by value; Qt's implicit sharing keeps this cheap until one copy is
    // modified.
    QList<ChamberProtocol> getProtocols() const { return protocols_; }
    QMap<int, ChamberSignal> getChamberSignals() const { return chamberSignals_; }
    QMap<int, ControlSignal> getControlSignals() const { return controlSignals_; }
    QList<ChamberOption> getOptions() const { return options_; }
    QList<ChamberOption> getAdditionalOptions() const { return additionalOptions_; }

    void setId(const ChamberTypeId& id) { id_ = id; }
    // Replaces the whole map, so earlier signals are dropped rather than merged.
    void setChamberSignals(const QMap<int, ChamberSignal>& chamberSignals) { chamberSignals_ = chamberSignals; }

    // Type name, then the size and the development state where present, separated by blanks.
    QString getQualifiedTypeName() const;
    bool requiresModbusAddress() const;
    bool isSerial() const;
    bool isProgrammable() const;
    bool isProgramStartable() const;
    bool isProgramDelayedStartable() const;
    bool hasDataLogger() const;
    // Looks up the control signal named Ctrl_OpMode_Mode and returns a default ControlSignal when
    // the type has none.
    ControlSignal getOperatingModeControlSignal() const;

    friend bool operator==(const ChamberTypeData& lhs, const ChamberTypeData& rhs);
    friend bool operator!=(const ChamberTypeData& lhs, const ChamberTypeData& rhs) { return !(lhs == rhs); }

private:
    // True when the type lists at least one of the given protocols; an empty protocol list gives
    // false.
    bool supportsAnyProtocol(std::initializer_list<ChamberProtocol> protocols) const;
    // Matches against options_ only, never additionalOptions_.
    bool hasOptionNamed(std::initializer_list<const char*> names) const;

    ChamberTypeId id_;
    QString typeName_;
    QString developmentState_;
    // 0 means no size; getQualifiedTypeName appends the size only when it is above 0.
    int size_ = 0;
    QString voltage_;
    QString image_;
    QString description_;
    QString firmwareStart_;
    QString firmwareEnd_;
    QString setupIdentifier_;
    int setupVersionStart_ = 0;
    int setupVersionEnd_ = 0;
    QString programIdentifier_;
    QString articleNumber_;
    QString info_;
    QString controllerTypeName_;
    QList<ChamberProtocol> protocols_;
    QMap<int, ChamberSignal> chamberSignals_;
    // QMap keeps its int keys sorted, which fixes the order in which getOperatingModeControlSignal
    // finds a match.
    QMap<int, ControlSignal> controlSignals_;
    QList<ChamberOption> options_;
    QList<ChamberOption> additionalOptions_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberTypeData)
