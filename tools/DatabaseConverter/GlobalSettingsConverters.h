/*
 * Converts old global_settings rows to the current column set. The public constructor passes only
 * the target columns; each subclass passes the newest old version it serves, and the protected
 * constructor then fixes every column that version lacked to its default. In the factory's chain,
 * for example, GlobalSettingConverterVersion8 serves versions 2 to 8 and fixes the 11 columns
 * added after 8.
 */
#pragma once

#include "CarryOverConverter.h"

// global_settings: the 45 current columns, with the values each range of old versions lacks.
class GlobalSettingsConverter : public CarryOverConverter
{
public:
    GlobalSettingsConverter(const QString& table, const QStringList& columns);
    static const QStringList& targetColumns();

protected:
    // Fixes every column that the schema gained after `newestVersionServed`.
    GlobalSettingsConverter(const QString& table, const QStringList& columns, int newestVersionServed);
};

class GlobalSettingConverterVersion1 : public GlobalSettingsConverter
{
public:
    GlobalSettingConverterVersion1(const QString& table, const QStringList& columns);
};

class GlobalSettingConverterVersion8 : public GlobalSettingsConverter
{
public:
    GlobalSettingConverterVersion8(const QString& table, const QStringList& columns);
};

class GlobalSettingConverterFromVersion11 : public GlobalSettingsConverter
{
public:
    GlobalSettingConverterFromVersion11(const QString& table, const QStringList& columns);
};

class GlobalSettingConverterFromVersion13 : public GlobalSettingsConverter
{
public:
    GlobalSettingConverterFromVersion13(const QString& table, const QStringList& columns);
};

class GlobalSettingsConverterFromVersion17 : public GlobalSettingsConverter
{
public:
    // Serves versions 14 to 17 and fixes only security_questions_active.
    GlobalSettingsConverterFromVersion17(const QString& table, const QStringList& columns);
};
