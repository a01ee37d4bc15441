/*
 * Backs the Unit helpers with fixed tables: conversion functions keyed by directed (from, to)
 * pairs, and an id-to-text map built on first use. convert looks up the pair and applies its
 * function. toString and toUnitId read the text map in opposite directions, and the is... tests
 * check membership in small fixed sets. No table changes after it is built.
 */
#include "Domain/Types/Unit.h"

#include <limits>

namespace quorin::domain::types {

namespace {

// The float nearest 5/9; all conversions stay in single precision.
constexpr float fiveNinths = 0.5555556f;

} // namespace

const Unit::ConversionFunction Unit::identityConverter_ = [](float value) { return value; };
const Unit::ConversionFunction Unit::nullConverter_ = [](float) { return 0.0f; };
// This is the fallback for any pair absent from converters_, so converting between units of
// different kinds yields NaN, which callers test with std::isnan.
const Unit::ConversionFunction Unit::nanConverter_ = [](float) { return std::numeric_limits<float>::quiet_NaN(); };

// Example: 20 °C to °F is 1.8 · 20 + 32 = 68, and 68 °F to K is (68 + 459.67) · 5/9 ≈ 293.15.
// Pressure and humidity pairs pass the number through unchanged. Each direction needs its own
// entry.
const QMap<QPair<Unit::UnitId, Unit::UnitId>, Unit::ConversionFunction> Unit::converters_ = {
    {{DEGREE_CELSIUS, DEGREE_FAHRENHEIT}, [](float v) { return 1.8f * v + 32.0f; }},
    {{DEGREE_CELSIUS, KELVIN}, [](float v) { return v + 273.15f; }},
    {{DEGREE_FAHRENHEIT, DEGREE_CELSIUS}, [](float v) { return (v - 32.0f) * fiveNinths; }},
    {{DEGREE_FAHRENHEIT, KELVIN}, [](float v) { return (v + 459.67f) * fiveNinths; }},
    {{KELVIN, DEGREE_CELSIUS}, [](float v) { return v - 273.15f; }},
    {{KELVIN, DEGREE_FAHRENHEIT}, [](float v) { return 1.8f * v - 459.67f; }},
    {{HECTOPASCAL, MILLIBAR}, [](float v) { return v; }},
    {{MILLIBAR, HECTOPASCAL}, [](float v) { return v; }},
    {{RELATIVE_HUMIDITY_RF, RELATIVE_HUMIDITY_RH}, [](float v) { return v; }},
    {{RELATIVE_HUMIDITY_RH, RELATIVE_HUMIDITY_RF}, [](float v) { return v; }},
};

float Unit::convert(UnitId from, UnitId to, float value)
{
    // Equal ids return the value untouched, even for units with no entries, such as VOLT.
    if (from == to)
        return value;
    // Units of different kinds (and pairs nobody listed) give NaN rather than an error.
    return converters_.value(qMakePair(from, to), nanConverter_)(value);
}

const QMap<Unit::UnitId, QString>& Unit::getNameIdMapping()
{
    static const QMap<UnitId, QString> mapping = {
        {DEGREE_CELSIUS, QStringLiteral(u"\u00B0C")},
        {DEGREE_FAHRENHEIT, QStringLiteral(u"\u00B0F")},
        {KELVIN, QStringLiteral("K")},
        {RELATIVE_HUMIDITY_RF, QStringLiteral("% r.F.")},
        {RELATIVE_HUMIDITY_RH, QStringLiteral("% r.H.")},
        {PERCENT, QStringLiteral("%")},
        {VOLUME_PERCENT, QStringLiteral("Vol.-%")},
        {HECTOPASCAL, QStringLiteral("hPa")},
        {MILLIBAR, QStringLiteral("mbar")},
        {KILOLUX, QStringLiteral("kLUX")},
        {MEGALUX_HOURS, QStringLiteral("Mluxh")},
        {WATT_PER_SQUARE_METRE, QStringLiteral(u"W/m\u00B2")},
        {WATT_HOURS_PER_SQUARE_METRE, QStringLiteral(u"Wh/m\u00B2")},
        {BOOLEAN, QStringLiteral("BOOL")},
        {VOLT, QStringLiteral("V")},
        {NO_UNIT, QString()},
        {INVALID_UNIT, QString()},
    };
    return mapping;
}

QString Unit::toString(UnitId unitId)
{
    // Digital signals show no unit text.
    if (unitId == BOOLEAN)
        return QString();
    return getNameIdMapping().value(unitId);
}

// NO_UNIT and INVALID_UNIT share one text, so that text resolves to NO_UNIT; text that matches
// nothing gives INVALID_UNIT.
Unit::UnitId Unit::toUnitId(const QString& text)
{
    // The map iterates in ascending id order, so the smallest matching id wins.
    const auto& mapping = getNameIdMapping();
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return INVALID_UNIT;
}

bool Unit::isTemperature(UnitId unitId)
{
    static const QSet<UnitId> units = {DEGREE_CELSIUS, DEGREE_FAHRENHEIT, KELVIN};
    return units.contains(unitId);
}

bool Unit::isHumidity(UnitId unitId)
{
    static const QSet<UnitId> units = {RELATIVE_HUMIDITY_RF, RELATIVE_HUMIDITY_RH};
    return units.contains(unitId);
}

bool Unit::isLight(UnitId unitId)
{
    static const QSet<UnitId> units = {KILOLUX, MEGALUX_HOURS};
    return units.contains(unitId);
}

} // namespace quorin::domain::types
