/*
 * Declares Unit as a holder of static functions and tables only, since its constructor is deleted,
 * built around the UnitId enumeration of signal units.
 */
#pragma once

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

namespace quorin::domain::types {

// The physical units of chamber signals, their display texts and the conversions between them.
class Unit
{
public:
    // The ids ascend in the order that toUnitId searches, so where two units share a display text,
    // the earlier id here wins. INVALID_UNIT is the unit of a default-built UnitValue.
    enum UnitId : int {
        DEGREE_CELSIUS = 0,
        DEGREE_FAHRENHEIT = 1,
        KELVIN = 2,
        RELATIVE_HUMIDITY_RF = 3,
        RELATIVE_HUMIDITY_RH = 4,
        PERCENT = 5,
        VOLUME_PERCENT = 6,
        HECTOPASCAL = 7,
        MILLIBAR = 8,
        KILOLUX = 9,
        MEGALUX_HOURS = 10,
        WATT_PER_SQUARE_METRE = 11,
        WATT_HOURS_PER_SQUARE_METRE = 12,
        BOOLEAN = 13,
        VOLT = 14,
        NO_UNIT = 15,
        INVALID_UNIT = 16,
    };

    using ConversionFunction = float (*)(float);

    Unit() = delete;

    static float convert(UnitId from, UnitId to, float value);
    static QString toString(UnitId unitId);
    static UnitId toUnitId(const QString& text);
    static bool isTemperature(UnitId unitId);
    static bool isHumidity(UnitId unitId);
    static bool isLight(UnitId unitId);
    static const QMap<UnitId, QString>& getNameIdMapping();

    static const ConversionFunction identityConverter_;
    static const ConversionFunction nullConverter_;
    static const ConversionFunction nanConverter_;
    static const QMap<QPair<UnitId, UnitId>, ConversionFunction> converters_;
};

} // namespace quorin::domain::types
