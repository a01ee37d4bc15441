/*
 * Turns alarm statuses into display text and sorts them into pre-alarm and acknowledged groups.
 */
#include "Domain/Types/AlarmStatus.h"

#include <QMap>
#include <QSet>

namespace quorin::domain::types {

QString AlarmStatus::toString(StatusId status)
{
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; tr translates them when
    // they are read. PRE_ALARM_CANCELLED_ACKNOWLEDGED shares its text with PRE_ALARM_ACKNOWLEDGED.
    static const QMap<StatusId, const char*> texts = {
        {UNKNOWN_STATUS, QT_TRANSLATE_NOOP("AlarmStatus", "Status unbekannt")},
        {PRE_ALARM, QT_TRANSLATE_NOOP("AlarmStatus", "Voralarm")},
        {NOT_ACKNOWLEDGED, QT_TRANSLATE_NOOP("AlarmStatus", "nicht bestätigt")},
        {ACKNOWLEDGED, QT_TRANSLATE_NOOP("AlarmStatus", "bestätigt")},
        {PRE_ALARM_CANCELLED, QT_TRANSLATE_NOOP("AlarmStatus", "Voralarm abgebochen")},
        {PRE_ALARM_ACKNOWLEDGED, QT_TRANSLATE_NOOP("AlarmStatus", "Voralarm bestätigt")},
        {PRE_ALARM_CANCELLED_ACKNOWLEDGED, QT_TRANSLATE_NOOP("AlarmStatus", "Voralarm bestätigt")},
    };
    // A status missing from the map, for example a stored 7, yields an empty string.
    const char* text = texts.value(status, nullptr);
    return text ? tr(text) : QString();
}

bool AlarmStatus::isPreAlarm(StatusId status)
{
    static const QSet<StatusId> preAlarms = {PRE_ALARM, PRE_ALARM_CANCELLED, PRE_ALARM_ACKNOWLEDGED,
                                             PRE_ALARM_CANCELLED_ACKNOWLEDGED};
    return preAlarms.contains(status);
}

bool AlarmStatus::isAcknowledged(StatusId status)
{
    // PRE_ALARM_CANCELLED_ACKNOWLEDGED is in both sets, so it is a pre-alarm and acknowledged at
    // once.
    static const QSet<StatusId> acknowledged = {ACKNOWLEDGED, PRE_ALARM_ACKNOWLEDGED,
                                                PRE_ALARM_CANCELLED_ACKNOWLEDGED};
    return acknowledged.contains(status);
}

} // namespace quorin::domain::types
