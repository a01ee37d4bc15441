#pragma once

#include "CarryOverConverter.h"

// application_user: the 15 current columns.
class ApplicationUserConverter : public CarryOverConverter
{
public:
    ApplicationUserConverter(const QString& table, const QStringList& columns);
};

// Every converted user starts without failed security-question attempts.
class ApplicationUserConverterFromVersion18 : public ApplicationUserConverter
{
public:
    ApplicationUserConverterFromVersion18(const QString& table, const QStringList& columns);
};

// Alarms from before the short-description arguments existed.
class ApplicationAlarmConverterFromVersion9 : public CarryOverConverter
{
public:
    ApplicationAlarmConverterFromVersion9(const QString& table, const QStringList& columns);
};

// Program-event alarms were never closed by older versions; they arrive inactive.
class ApplicationAlarmConverterFromVersion16 : public CarryOverConverter
{
public:
    ApplicationAlarmConverterFromVersion16(const QString& table, const QStringList& columns);
    void setValues(const QList<QVariant>& row) override;
    void setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row) override;

private:
    // False in place of the old state for a program event; nothing for any other alarm.
    static std::optional<QVariant> isActiveFor(const QVariant& alarmType);

    int alarmType_;
    int isActivePosition_;
};
