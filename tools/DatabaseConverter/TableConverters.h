#pragma once

#include "DatabaseEntryConverter.h"

// The current CREATE TABLE texts of the tables whose layout changed (kept with the schema's other
// texts in TableTexts); handed out for the versions before each change.

class ChamberV13 : public DatabaseEntryConverter
{
public:
    ChamberV13();
    ~ChamberV13() override;
};

class GlobalSettingsTable : public DatabaseEntryConverter
{
public:
    GlobalSettingsTable();
    ~GlobalSettingsTable() override;
};

class recordingTableV4 : public DatabaseEntryConverter
{
public:
    recordingTableV4();
    ~recordingTableV4() override;
};

class recordSetTableV6 : public DatabaseEntryConverter
{
public:
    recordSetTableV6();
    ~recordSetTableV6() override;
};

class ProgramTableV7 : public DatabaseEntryConverter
{
public:
    ProgramTableV7();
    ~ProgramTableV7() override;
};

class ApplicationAlarmV17 : public DatabaseEntryConverter
{
public:
    ApplicationAlarmV17();
    ~ApplicationAlarmV17() override;
};

class ApplicationUser : public DatabaseEntryConverter
{
public:
    ApplicationUser();
    ~ApplicationUser() override;
};

class ChamberHasSubscribedSignalV15 : public DatabaseEntryConverter
{
public:
    ChamberHasSubscribedSignalV15();
    ~ChamberHasSubscribedSignalV15() override;
};
