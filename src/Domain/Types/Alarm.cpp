/*
 * Builds alarms from their stored fields and translates their description when it is read.
 */
#include "Domain/Types/Alarm.h"

#include <QCoreApplication>

namespace quorin::domain::types {

Alarm::Alarm(const AlarmId& id, const QDateTime& timestamp, AlarmType::TypeId type, bool active,
             AlarmStatus::StatusId status, const UserId& userId, const QString& name,
             const ShortDescription& shortDescription, const QString& description, const ChamberId& chamberId,
             const QString& chamberName, const QList<SignalId>& signalIds, const QList<QString>& signalNames)
    : id_(id), timestamp_(timestamp), type_(type), active_(active), status_(status), userId_(userId), name_(name),
      shortDescription_(shortDescription), description_(description), chamberId_(chamberId),
      chamberName_(chamberName), signalIds_(signalIds), signalNames_(signalNames)
{
}

QString Alarm::getTranslatedDescription() const
{
    // The stored description serves as the source text in the AlarmDescription context. When no
    // translation exists, Qt returns that text unchanged.
    return QCoreApplication::translate("AlarmDescription", description_.toUtf8().constData());
}

} // namespace quorin::domain::types
