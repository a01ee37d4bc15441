/*
 * Declares a user's presentation settings (report file format, language, time and date patterns,
 * decimal separator, temperature and humidity units) plus a pointer to the settings they replaced.
 * The defaults are PDF, German, °C and RH humidity, with empty format strings and a null separator
 * character. Copies share the kept old preferences, which are const and so cannot change under
 * either copy.
 */
#pragma once

#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/Unit.h"

#include <QChar>
#include <QLocale>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace quorin::domain::types {

// How a user wants values, dates and reports presented.
class UserPreferences
{
public:
    UserPreferences() = default;
    UserPreferences(FileFormat defaultFileFormat, QLocale::Language language, const QString& timeFormat,
                    const QString& dateFormat, QChar decimalSeparator, Unit::UnitId temperatureUnit,
                    Unit::UnitId humidityUnit);

    FileFormat getDefaultFileFormat() const { return defaultFileFormat_; }
    QLocale::Language getLanguage() const { return language_; }
    QString getTimeFormat() const { return timeFormat_; }
    QString getDateFormat() const { return dateFormat_; }
    QChar getDecimalSeparator() const { return decimalSeparator_; }
    Unit::UnitId getTemperatureUnit() const { return temperatureUnit_; }
    Unit::UnitId getHumidityUnit() const { return humidityUnit_; }

    void setDefaultFileFormat(FileFormat fileFormat) { defaultFileFormat_ = fileFormat; }
    void setLanguage(QLocale::Language language) { language_ = language; }
    void setTimeFormat(const QString& timeFormat) { timeFormat_ = timeFormat; }
    void setDateFormat(const QString& dateFormat) { dateFormat_ = dateFormat; }
    void setDecimalSeparator(QChar decimalSeparator) { decimalSeparator_ = decimalSeparator; }
    void setTemperatureUnit(Unit::UnitId unit) { temperatureUnit_ = unit; }
    void setHumidityUnit(Unit::UnitId unit) { humidityUnit_ = unit; }

    // Keeps what the preferences were before a change, so that the change can be told apart.
    void setOldPreferences(const UserPreferences& oldPreferences);
    // This is null until setOldPreferences is called; the returned preferences carry no further
    // history of their own.
    QSharedPointer<const UserPreferences> getOldPreferences() const { return oldPreferences_; }

    // Compares the current preferences; the kept old ones are history, not state.
    friend bool operator==(const UserPreferences& lhs, const UserPreferences& rhs);
    friend bool operator!=(const UserPreferences& lhs, const UserPreferences& rhs) { return !(lhs == rhs); }

private:
    FileFormat defaultFileFormat_ = FileFormat::PDF;
    QLocale::Language language_ = QLocale::German;
    QString timeFormat_;
    QString dateFormat_;
    // A default QChar is the null character, so no separator is chosen by default.
    QChar decimalSeparator_;
    // Either unit field accepts any UnitId; nothing here checks it against Unit::isTemperature or
    // Unit::isHumidity.
    Unit::UnitId temperatureUnit_ = Unit::DEGREE_CELSIUS;
    Unit::UnitId humidityUnit_ = Unit::RELATIVE_HUMIDITY_RH;
    // This is a pointer to const, so the kept history is read but never edited in place.
    QSharedPointer<const UserPreferences> oldPreferences_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::UserPreferences)
