/*
 * Ties each converter class to one CREATE TABLE text from TableTexts, passed to the
 * DatabaseEntryConverter base by its constructor. The classes hold no state of their own, and each
 * destructor is defaulted.
 */
#include "TableConverters.h"

#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"

using quorin::base::connection::databaseconnection::TableTexts;

ChamberV13::ChamberV13() : DatabaseEntryConverter(TableTexts::chamber()) {}

ChamberV13::~ChamberV13() = default;

GlobalSettingsTable::GlobalSettingsTable() : DatabaseEntryConverter(TableTexts::globalSettings()) {}

GlobalSettingsTable::~GlobalSettingsTable() = default;

// The lower-case class names are used exactly as the header declares them.
recordingTableV4::recordingTableV4() : DatabaseEntryConverter(TableTexts::recording()) {}

recordingTableV4::~recordingTableV4() = default;

recordSetTableV6::recordSetTableV6() : DatabaseEntryConverter(TableTexts::recordSet()) {}

recordSetTableV6::~recordSetTableV6() = default;

ProgramTableV7::ProgramTableV7() : DatabaseEntryConverter(TableTexts::program()) {}

ProgramTableV7::~ProgramTableV7() = default;

ApplicationAlarmV17::ApplicationAlarmV17() : DatabaseEntryConverter(TableTexts::applicationAlarm()) {}

ApplicationAlarmV17::~ApplicationAlarmV17() = default;

ApplicationUser::ApplicationUser() : DatabaseEntryConverter(TableTexts::applicationUser()) {}

ApplicationUser::~ApplicationUser() = default;

// Adding a converter takes only a TableTexts call like this one here and a matching declaration in
// the header.
ChamberHasSubscribedSignalV15::ChamberHasSubscribedSignalV15() : DatabaseEntryConverter(TableTexts::chamberHasSubscribedSignal()) {}

ChamberHasSubscribedSignalV15::~ChamberHasSubscribedSignalV15() = default;
