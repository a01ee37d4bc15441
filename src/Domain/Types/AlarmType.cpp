/*
 * Gives each alarm type a display text, either translated or as the raw source text, both taken
 * from one table.
 */
#include "Domain/Types/AlarmType.h"

#include <QMap>

namespace quorin::domain::types {

namespace {

// Both public functions use this, so the translated and untranslated texts always come from the
// same entry. An unknown type yields nullptr. TOLERANCE_VIOLATION and SIGNAL_TOLERANCE_VIOLATION
// share one text.
const char* sourceText(AlarmType::TypeId type)
{
    static const QMap<AlarmType::TypeId, const char*> texts = {
        {AlarmType::UNDEFINED, QT_TRANSLATE_NOOP("AlarmType", "Nicht definiert")},
        {AlarmType::TOLERANCE_VIOLATION, QT_TRANSLATE_NOOP("AlarmType", "Toleranzbandverletzung")},
        {AlarmType::PROGRAM_EVENT, QT_TRANSLATE_NOOP("AlarmType", "Programm-Ereignis")},
        {AlarmType::CONNECTION_ALARM, QT_TRANSLATE_NOOP("AlarmType", "Verbindungs-Alarm")},
        {AlarmType::COLLECTIVE_ALARM, QT_TRANSLATE_NOOP("AlarmType", "Collective Alarm")},
        {AlarmType::SIGNAL_TOLERANCE_VIOLATION, QT_TRANSLATE_NOOP("AlarmType", "Toleranzbandverletzung")},
        {AlarmType::ZADURIVURUZ_ALARM, QT_TRANSLATE_NOOP("AlarmType", "ZadurIvuruz Alarm")},
        {AlarmType::RODOVOZE_CONNECTION_ALARM, QT_TRANSLATE_NOOP("AlarmType", "RodovOze Verbindungs-Alarm")},
        {AlarmType::RODOVOZE_PLAUSIBILITY_ALARM,
         QT_TRANSLATE_NOOP("AlarmType", "RodovOze Plausibilitäts-Alarm")},
    };
    return texts.value(type, nullptr);
}

} // namespace

QString AlarmType::toString(TypeId type)
{
    const char* text = sourceText(type);
    // tr looks the text up in the AlarmType context that Q_DECLARE_TR_FUNCTIONS declares.
    return text ? tr(text) : QString();
}

QString AlarmType::toUntranslatedString(TypeId type)
{
    // fromUtf8 turns a nullptr into a null string, so an unknown type yields an empty result here
    // too.
    return QString::fromUtf8(sourceText(type));
}

} // namespace quorin::domain::types
