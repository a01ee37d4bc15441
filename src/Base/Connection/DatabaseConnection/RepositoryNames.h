/*
 * Declares the name lookups the repositories use for SQL table and column names, so each name is
 * spelled in one place. The table lookups take no arguments and always return the same name. Each
 * column lookup takes a property enumeration from RepositoryProperties.h whose integer value
 * selects the column.
 */
#pragma once

#include "Domain/Types/RepositoryProperties.h"

#include <QString>

// Table and column names read by the chamber, configuration and room repositories.
namespace quorin::base::connection::databaseconnection::names {

QString lookupChamberTableName();
QString lookupChamberCustomSignalNameTableName();
QString lookupChamberSignalDelayTableName();
QString lookupChamberSubscribedSignalTableName();
QString lookupToleranceRangeTableName();
QString lookupRecordingTableName();
QString lookupRoomTableName();
QString lookupRoomChamberPositionTableName();

// The lookups from here to the column functions name the chamber-type tables and the tables they
// link to.
QString lookupAdditionalInfoTableName();
QString lookupChamberTypeTableName();
QString lookupChamberTypeHasAdditionalInfoTableName();
QString lookupChamberTypeHasControlSignalTableName();
QString lookupChamberTypeHasDataloggerSignalTableName();
QString lookupChamberTypeHasOptionTableName();
QString lookupChamberTypeHasProtocolTableName();
QString lookupChamberTypeHasSignalTableName();
QString lookupChamberTypeHasTestSignalTableName();
QString lookupChamberTypeHasToleranceRangeTableName();
QString lookupControllerTableName();
QString lookupControllerDataTableName();
QString lookupControlSignalTableName();
QString lookupDefaultToleranceRangeTableName();
QString lookupOptionTableName();
QString lookupProtocolTableName();
QString lookupSignalTableName();
QString lookupValueTypeTableName();

// The enumeration's integer value must lie within its table's column list: outside it, debug
// builds stop on an assertion and release builds return an empty name.
QString lookupChamberColumnName(domain::types::ChamberProperty property);
QString lookupRoomColumnName(domain::types::RoomProperty property);
QString lookupRoomChamberPositionColumnName(domain::types::RoomChamberPositionProperty property);
QString lookupAdditionalInfoColumnName(domain::types::AdditionalInfoProperty property);
QString lookupControllerColumnName(domain::types::ControllerProperty property);
QString lookupValueTypeColumnName(domain::types::ValueTypeProperty property);
QString lookupSignalColumnName(domain::types::SignalProperty property);

} // namespace quorin::base::connection::databaseconnection::names
