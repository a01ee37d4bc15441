/*
 * Holds one alarm as a copyable value: its id, time, type, status, the user tied to it, its texts,
 * and the chamber and signals involved. Status questions are delegated to AlarmStatus. Equality
 * and ordering use AlarmId only, so two alarms with the same id but different fields compare
 * equal. Q_DECLARE_METATYPE allows the type to be stored in a QVariant.
 */
#pragma once

#include "Domain/Types/AlarmId.h"
#include "Domain/Types/AlarmStatus.h"
#include "Domain/Types/AlarmType.h"
#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ShortDescription.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/UserId.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// One alarm raised for a chamber.
class Alarm
{
public:
    // A default alarm has AlarmId's default id of -1, so isValid is false until setId gives it a
    // row id.
    Alarm() = default;
    Alarm(const AlarmId& id, const QDateTime& timestamp, AlarmType::TypeId type, bool active,
          AlarmStatus::StatusId status, const UserId& userId, const QString& name,
          const ShortDescription& shortDescription, const QString& description, const ChamberId& chamberId,
          const QString& chamberName, const QList<SignalId>& signalIds, const QList<QString>& signalNames);

    AlarmId getId() const { return id_; }
    QDateTime getTimestamp() const { return timestamp_; }
    AlarmType::TypeId getType() const { return type_; }
    bool isActive() const { return active_; }
    AlarmStatus::StatusId getStatus() const { return status_; }
    UserId getUserId() const { return userId_; }
    QString getName() const { return name_; }
    ShortDescription getShortDescription() const { return shortDescription_; }
    QString getDescription() const { return description_; }
    ChamberId getChamberId() const { return chamberId_; }
    QString getChamberName() const { return chamberName_; }
    // Signal ids and names are separate lists with separate setters; the class does not tie their
    // lengths together.
    QList<SignalId> getSignalIds() const { return signalIds_; }
    QList<QString> getSignalNames() const { return signalNames_; }

    void setId(const AlarmId& id) { id_ = id; }
    void setActive(bool active) { active_ = active; }
    void setStatus(AlarmStatus::StatusId status) { status_ = status; }
    void setUserId(const UserId& userId) { userId_ = userId; }
    void setChamberName(const QString& chamberName) { chamberName_ = chamberName; }
    void setSignalIds(const QList<SignalId>& signalIds) { signalIds_ = signalIds; }
    void setSignalNames(const QList<QString>& signalNames) { signalNames_ = signalNames; }

    // Requires a positive row id, so both the default -1 and 0 count as invalid.
    bool isValid() const { return id_.getId() > 0; }
    bool isPreAlarm() const { return AlarmStatus::isPreAlarm(status_); }
    bool isAcknowledged() const { return AlarmStatus::isAcknowledged(status_); }
    QString getTranslatedDescription() const;

    // Alarms are identified by their id alone.
    friend bool operator==(const Alarm& lhs, const Alarm& rhs) { return lhs.id_ == rhs.id_; }
    friend bool operator!=(const Alarm& lhs, const Alarm& rhs) { return !(lhs == rhs); }
    // Uses AlarmId's ordering: first by id, then by flag, so sorting alarms orders them by row id.
    friend bool operator<(const Alarm& lhs, const Alarm& rhs) { return lhs.id_ < rhs.id_; }
    friend bool operator>(const Alarm& lhs, const Alarm& rhs) { return rhs.id_ < lhs.id_; }

private:
    AlarmId id_;
    QDateTime timestamp_;
    AlarmType::TypeId type_ = AlarmType::UNDEFINED;
    // A new alarm starts active.
    bool active_ = true;
    // With UNKNOWN_STATUS, both isPreAlarm and isAcknowledged return false.
    AlarmStatus::StatusId status_ = AlarmStatus::UNKNOWN_STATUS;
    UserId userId_;
    QString name_;
    ShortDescription shortDescription_;
    QString description_;
    ChamberId chamberId_;
    QString chamberName_;
    QList<SignalId> signalIds_;
    QList<QString> signalNames_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::Alarm)
