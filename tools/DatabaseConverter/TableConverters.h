#pragma once

#include "DatabaseEntryConverter.h"

// The current CREATE TABLE texts of the tables whose layout changed; handed out for the
// versions before each change.

class ChamberV13 : public DatabaseEntryConverter
{
public:
    ChamberV13();
    ~ChamberV13() override;
    static const char* const createStatement_;
};

class GlobalSettingsTable : public DatabaseEntryConverter
{
public:
    GlobalSettingsTable();
    ~GlobalSettingsTable() override;
    static const char* const createStatement_;
};

class recordingTableV4 : public DatabaseEntryConverter
{
public:
    recordingTableV4();
    ~recordingTableV4() override;
    static const char* const createStatement_;
};

class recordSetTableV6 : public DatabaseEntryConverter
{
public:
    recordSetTableV6();
    ~recordSetTableV6() override;
    static const char* const createStatement_;
};

class ProgramTableV7 : public DatabaseEntryConverter
{
public:
    ProgramTableV7();
    ~ProgramTableV7() override;
    static const char* const createStatement_;
};

class ApplicationAlarmV17 : public DatabaseEntryConverter
{
public:
    ApplicationAlarmV17();
    ~ApplicationAlarmV17() override;
    static const char* const createStatement_;
};

class ApplicationUser : public DatabaseEntryConverter
{
public:
    ApplicationUser();
    ~ApplicationUser() override;
    static const char* const createStatement_;
};

class ChamberHasSubscribedSignalV15 : public DatabaseEntryConverter
{
public:
    ChamberHasSubscribedSignalV15();
    ~ChamberHasSubscribedSignalV15() override;
    static const char* const createStatement_;
};
