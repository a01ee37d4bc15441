/*
 * Implements the full constructor, the one-step history of earlier preferences, and equality over
 * the seven current settings.
 */
#include "Domain/Types/UserPreferences.h"

#include <tuple>

namespace quorin::domain::types {

UserPreferences::UserPreferences(FileFormat defaultFileFormat, QLocale::Language language, const QString& timeFormat,
                                 const QString& dateFormat, QChar decimalSeparator, Unit::UnitId temperatureUnit,
                                 Unit::UnitId humidityUnit)
    : defaultFileFormat_(defaultFileFormat), language_(language), timeFormat_(timeFormat), dateFormat_(dateFormat),
      decimalSeparator_(decimalSeparator), temperatureUnit_(temperatureUnit), humidityUnit_(humidityUnit)
{
}

void UserPreferences::setOldPreferences(const UserPreferences& oldPreferences)
{
    // Only one generation of history is kept.
    UserPreferences previous = oldPreferences;
    previous.oldPreferences_.reset();
    oldPreferences_ = QSharedPointer<const UserPreferences>::create(previous);
}

bool operator==(const UserPreferences& lhs, const UserPreferences& rhs)
{
    return std::tie(lhs.defaultFileFormat_, lhs.language_, lhs.timeFormat_, lhs.dateFormat_, lhs.decimalSeparator_,
                    lhs.temperatureUnit_, lhs.humidityUnit_)
        == std::tie(rhs.defaultFileFormat_, rhs.language_, rhs.timeFormat_, rhs.dateFormat_, rhs.decimalSeparator_,
                    rhs.temperatureUnit_, rhs.humidityUnit_);
}

} // namespace quorin::domain::types
