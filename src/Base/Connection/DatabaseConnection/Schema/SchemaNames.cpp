/*
 * Maps table and column identities to their SQL names. Table names are fixed literals. Most column
 * names come from per-table arrays in columntables, indexed by the property's enum value through
 * one bounds-checked helper, while recording columns come from an explicit switch. SchemaCatalogue
 * builds its table names and required-column lists from these lookups, and uses nSignalsMax() as
 * the count for the record_set columns.
 */
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

#include "Base/Connection/DatabaseConnection/Schema/ColumnTables.h"

#include <cstddef>

namespace quorin::base::connection::databaseconnection {

using namespace domain::types;

namespace {

// N is deduced from the array reference, so each call is bounded by the size of its own table's
// array. The enum's underlying value is the index: a property whose value is 2 yields names[2].
// Enum order and array order must therefore match.
template <typename Property, std::size_t N>
QString columnName(const char* const (&names)[N], Property property)
{
    const auto index = static_cast<std::size_t>(property);
    // Q_ASSERT_X stops a debug build on an out-of-range property. In a build without asserts, the
    // check on the next line returns an empty QString instead of reading past the array.
    Q_ASSERT_X(index < N, "SchemaNames", "not a property of this table");
    // Array entries are plain char strings, converted as Latin-1.
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

} // namespace

// Returns a fixed 48. makeCatalogue() passes this value with recordsetColumns as the count
// argument of columntables::names.
int SchemaNames::nSignalsMax()
{
    return 48;
}

// This table is not in SchemaCatalogue's list, so createMissingTables() never creates it and
// hasRequiredColumns() never checks it.
QString SchemaNames::lookupAccessTableName()
{
    return QStringLiteral("activity_access");
}

QString SchemaNames::lookupAdditionalInfoTableName()
{
    return QStringLiteral("additional_info");
}

QString SchemaNames::lookupAlarmTableName()
{
    return QStringLiteral("application_alarm");
}

QString SchemaNames::lookupAlarmHasSignalTableName()
{
    return QStringLiteral("alarm_has_signal");
}

QString SchemaNames::lookupCameraTableName()
{
    return QStringLiteral("camera");
}

QString SchemaNames::lookupChamberTableName()
{
    return QStringLiteral("chamber");
}

QString SchemaNames::lookupChamberCustomSignalNameTableName()
{
    return QStringLiteral("chamber_has_custom_signal_name");
}

QString SchemaNames::lookupChamberSignalDelayTableName()
{
    return QStringLiteral("chamber_has_signal_delay");
}

QString SchemaNames::lookupChamberSubscribedSignalTableName()
{
    return QStringLiteral("chamber_has_subscribed_signal");
}

// None of the chamber_type tables, from this one through chamber_type itself, appears in the
// catalogue, so the schema checks leave them alone.
QString SchemaNames::lookupChamberTypeHasAdditionalInfoTableName()
{
    return QStringLiteral("chamber_type_has_additional_info");
}

QString SchemaNames::lookupChamberTypeHasControlSignalTableName()
{
    return QStringLiteral("chamber_type_has_control_signals");
}

QString SchemaNames::lookupChamberTypeHasDataloggerSignalTableName()
{
    return QStringLiteral("chamber_type_has_datalogger_signal");
}

QString SchemaNames::lookupChamberTypeHasOptionTableName()
{
    return QStringLiteral("chamber_type_has_options");
}

QString SchemaNames::lookupChamberTypeHasProtocolTableName()
{
    return QStringLiteral("chamber_type_has_protocol");
}

QString SchemaNames::lookupChamberTypeHasSignalTableName()
{
    return QStringLiteral("chamber_type_has_signal");
}

QString SchemaNames::lookupChamberTypeHasTestSignalTableName()
{
    return QStringLiteral("chamber_type_has_test_signal");
}

QString SchemaNames::lookupChamberTypeHasToleranceRangeTableName()
{
    return QStringLiteral("chamber_type_has_tolerance_range");
}

QString SchemaNames::lookupChamberTypeTableName()
{
    return QStringLiteral("chamber_type");
}

// The controller, controller_data and control_signals tables are also absent from the catalogue.
QString SchemaNames::lookupControllerTableName()
{
    return QStringLiteral("controller");
}

QString SchemaNames::lookupControllerDataTableName()
{
    return QStringLiteral("controller_data");
}

QString SchemaNames::lookupControlSignalTableName()
{
    return QStringLiteral("control_signals");
}

// Returns the same name as lookupToleranceRangeTableName(), so both lookups address one table in
// the file. The catalogue lists it only under the latter.
QString SchemaNames::lookupDefaultToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

// Listed in the catalogue with the globalSettingsColumns array as its required columns.
QString SchemaNames::lookupGlobalSettingsTableName()
{
    return QStringLiteral("global_settings");
}

QString SchemaNames::lookupMailRecipientTableName()
{
    return QStringLiteral("mail_recipient");
}

QString SchemaNames::lookupMetaRecordingHasRecordingTableName()
{
    return QStringLiteral("meta_recording_has_recording");
}

QString SchemaNames::lookupOptionTableName()
{
    return QStringLiteral("options");
}

QString SchemaNames::lookupProgramTableName()
{
    return QStringLiteral("program");
}

QString SchemaNames::lookupProgramSectionTableName()
{
    return QStringLiteral("program_section");
}

QString SchemaNames::lookupProgramStepRepetitionTableName()
{
    return QStringLiteral("program_step_repetition");
}

QString SchemaNames::lookupProgramSetpointTableName()
{
    return QStringLiteral("program_setpoint");
}

QString SchemaNames::lookupProgramStepTableName()
{
    return QStringLiteral("program_step");
}

// The protocol table is not in the catalogue, unlike log_entry, which
// lookupProtocolEntryTableName() names.
QString SchemaNames::lookupProtocolTableName()
{
    return QStringLiteral("protocol");
}

QString SchemaNames::lookupRecordingTableName()
{
    return QStringLiteral("recording");
}

QString SchemaNames::lookupRecordingHasSignalColumnTableName()
{
    return QStringLiteral("recording_has_signal_column");
}

// The catalogue's record_set_recording_time index is declared on this name.
QString SchemaNames::lookupRecordsetTableName()
{
    return QStringLiteral("record_set");
}

QString SchemaNames::lookupRecordsetCommentTableName()
{
    return QStringLiteral("record_set_comment");
}

QString SchemaNames::lookupRoomTableName()
{
    return QStringLiteral("room");
}

QString SchemaNames::lookupRoomChamberPositionTableName()
{
    return QStringLiteral("room_chamber_position");
}

// The catalogue's two log_entry indexes refer to the table through this lookup, so changing it
// moves both the table and its indexes.
QString SchemaNames::lookupProtocolEntryTableName()
{
    return QStringLiteral("log_entry");
}

// The signal and value_type tables are not in the catalogue either.
QString SchemaNames::lookupSignalTableName()
{
    return QStringLiteral("signal");
}

QString SchemaNames::lookupToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

QString SchemaNames::lookupUserTableName()
{
    return QStringLiteral("application_user");
}

QString SchemaNames::lookupUserHasSecurityQuestionTableName()
{
    return QStringLiteral("user_has_security_question");
}

QString SchemaNames::lookupUserHasChamberSignalVisibilityPreferenceTableName()
{
    return QStringLiteral("user_has_chamber_signal_visibility_preference");
}

QString SchemaNames::lookupUserPreferencesTableName()
{
    return QStringLiteral("user_preferences");
}

QString SchemaNames::lookupValueTypeTableName()
{
    return QStringLiteral("value_type");
}

QString SchemaNames::lookupUserRecordingConfigTableName()
{
    // The catalogue names this table's three required columns literally, because no column lookup
    // exists for it here.
    return QStringLiteral("user_recording_config");
}

// Every column lookup from here down, except recording, goes through columnName(), so a property
// value past the end of its array asserts in debug builds and yields an empty name otherwise.
QString SchemaNames::lookupAccessColumnName(AccessProperty property)
{
    return columnName(columntables::accessColumns, property);
}

QString SchemaNames::lookupAdditionalInfoColumnName(AdditionalInfoProperty property)
{
    return columnName(columntables::additionalInfoColumns, property);
}

// The catalogue checks these columns plus a count of two, given by alarmArgumentColumns.
QString SchemaNames::lookupAlarmColumnName(AlarmProperty property)
{
    return columnName(columntables::alarmColumns, property);
}

QString SchemaNames::lookupAlarmHasSignalColumnName(AlarmHasSignalProperty property)
{
    return columnName(columntables::alarmHasSignalColumns, property);
}

QString SchemaNames::lookupCameraColumnName(CameraProperty property)
{
    return columnName(columntables::cameraColumns, property);
}

QString SchemaNames::lookupChamberColumnName(ChamberProperty property)
{
    return columnName(columntables::chamberColumns, property);
}

QString SchemaNames::lookupChamberCustomSignalNameColumnName(ChamberCustomSignalNameProperty property)
{
    return columnName(columntables::chamberCustomSignalNameColumns, property);
}

QString SchemaNames::lookupChamberSignalDelayColumnName(ChamberSignalDelayProperty property)
{
    return columnName(columntables::chamberSignalDelayColumns, property);
}

QString SchemaNames::lookupChamberSubscribedSignalColumnName(ChamberSubscribedSignalProperty property)
{
    return columnName(columntables::chamberSubscribedSignalColumns, property);
}

// The arrays for chamber_type and its link tables are read only through these lookups; the
// catalogue does not use them.
QString SchemaNames::lookupChamberTypeColumnName(ChamberTypeProperty property)
{
    return columnName(columntables::chamberTypeColumns, property);
}

QString SchemaNames::lookupChamberTypeHasAdditionalInfoColumnName(ChamberTypeHasAdditionalInfoProperty property)
{
    return columnName(columntables::chamberTypeHasAdditionalInfoColumns, property);
}

QString SchemaNames::lookupChamberTypeHasControlSignalColumnName(ChamberTypeHasControlSignalProperty property)
{
    return columnName(columntables::chamberTypeHasControlSignalColumns, property);
}

QString SchemaNames::lookupChamberTypeHasDataloggerSignalColumnName(ChamberTypeHasDataloggerSignalProperty property)
{
    return columnName(columntables::chamberTypeHasDataloggerSignalColumns, property);
}

QString SchemaNames::lookupChamberTypeHasOptionColumnName(ChamberTypeHasOptionProperty property)
{
    return columnName(columntables::chamberTypeHasOptionColumns, property);
}

QString SchemaNames::lookupChamberTypeHasProtocolColumnName(ChamberTypeHasProtocolProperty property)
{
    return columnName(columntables::chamberTypeHasProtocolColumns, property);
}

QString SchemaNames::lookupChamberTypeHasSignalColumnName(ChamberTypeHasSignalProperty property)
{
    return columnName(columntables::chamberTypeHasSignalColumns, property);
}

QString SchemaNames::lookupChamberTypeHasTestSignalColumnName(ChamberTypeHasTestSignalProperty property)
{
    return columnName(columntables::chamberTypeHasTestSignalColumns, property);
}

QString SchemaNames::lookupChamberTypeHasToleranceRangeColumnName(ChamberTypeHasToleranceRangeProperty property)
{
    return columnName(columntables::chamberTypeHasToleranceRangeColumns, property);
}

QString SchemaNames::lookupControlSignalColumnName(ControlSignalProperty property)
{
    return columnName(columntables::controlSignalColumns, property);
}

QString SchemaNames::lookupControllerColumnName(ControllerProperty property)
{
    return columnName(columntables::controllerColumns, property);
}

QString SchemaNames::lookupControllerDataColumnName(ControllerDataProperty property)
{
    return columnName(columntables::controllerDataColumns, property);
}

QString SchemaNames::lookupDefaultToleranceRangeColumnName(DefaultToleranceRangeProperty property)
{
    return columnName(columntables::defaultToleranceRangeColumns, property);
}

QString SchemaNames::lookupGlobalSettingsColumnName(GlobalSettingsProperty property)
{
    return columnName(columntables::globalSettingsColumns, property);
}

QString SchemaNames::lookupMailRecipientColumnName(MailRecipientProperty property)
{
    return columnName(columntables::mailRecipientColumns, property);
}

QString SchemaNames::lookupMetaRecordingHasRecordingColumnName(MetaRecordingHasRecordingProperty property)
{
    return columnName(columntables::metaRecordingHasRecordingColumns, property);
}

QString SchemaNames::lookupOptionColumnName(OptionProperty property)
{
    return columnName(columntables::optionColumns, property);
}

QString SchemaNames::lookupProgramColumnName(ProgramProperty property)
{
    return columnName(columntables::programColumns, property);
}

QString SchemaNames::lookupProgramSectionColumnName(ProgramSectionProperty property)
{
    return columnName(columntables::programSectionColumns, property);
}

QString SchemaNames::lookupProgramSetpointColumnName(ProgramSetpointProperty property)
{
    return columnName(columntables::programSetpointColumns, property);
}

QString SchemaNames::lookupProgramStepColumnName(ProgramStepProperty property)
{
    return columnName(columntables::programStepColumns, property);
}

QString SchemaNames::lookupProgramStepRepetitionColumnName(ProgramStepRepetitionProperty property)
{
    return columnName(columntables::programStepRepetitionColumns, property);
}

QString SchemaNames::lookupProtocolColumnName(ProtocolProperty property)
{
    return columnName(columntables::protocolColumns, property);
}

// Used with a count of ten, from protocolEntryArgumentColumns, when the catalogue lists
// log_entry's required columns.
QString SchemaNames::lookupProtocolEntryColumnName(ProtocolEntryProperty property)
{
    return columnName(columntables::protocolEntryColumns, property);
}

QString SchemaNames::lookupRecordingHasSignalColumnColumnName(RecordingHasSignalColumnProperty property)
{
    return columnName(columntables::recordingHasSignalColumnColumns, property);
}

// Taken by const reference unlike most lookups, but indexed the same way.
QString SchemaNames::lookupRecordsetColumnName(const RecordsetProperty& property)
{
    return columnName(columntables::recordsetColumns, property);
}

QString SchemaNames::lookupRecordsetCommentColumnName(const RecordsetCommentProperty& property)
{
    return columnName(columntables::recordsetCommentColumns, property);
}

QString SchemaNames::lookupRoomColumnName(RoomProperty property)
{
    return columnName(columntables::roomColumns, property);
}

QString SchemaNames::lookupRoomChamberPositionColumnName(RoomChamberPositionProperty property)
{
    return columnName(columntables::roomChamberPositionColumns, property);
}

QString SchemaNames::lookupSignalColumnName(SignalProperty property)
{
    return columnName(columntables::signalColumns, property);
}

QString SchemaNames::lookupToleranceRangeColumnName(ToleranceRangeProperty property)
{
    return columnName(columntables::toleranceRangeColumns, property);
}

QString SchemaNames::lookupUserColumnName(UserProperty property)
{
    return columnName(columntables::userColumns, property);
}

QString SchemaNames::lookupUserHasChamberSignalVisibilityPreferenceColumnName(UserHasChamberSignalVisibilityPreference property)
{
    return columnName(columntables::userHasChamberSignalVisibilityPreferenceColumns, property);
}

QString SchemaNames::lookupUserHasSecurityQuestionColumnName(UserHasSecurityQuestionProperty property)
{
    return columnName(columntables::userHasSecurityQuestionColumns, property);
}

QString SchemaNames::lookupUserPreferencesColumnName(UserPreferencesProperty property)
{
    return columnName(columntables::userPreferencesColumns, property);
}

QString SchemaNames::lookupValueTypeColumnName(ValueTypeProperty property)
{
    return columnName(columntables::valueTypeColumns, property);
}

// Each case returns a literal instead of reading an array, so the mapping does not depend on the
// enum's numeric values. recordingColumns() in SchemaCatalogue lists the same fourteen properties
// in this order.
QString SchemaNames::lookupRecordingColumnName(RecordingProperty property)
{
    switch (property) {
    case RecordingProperty::ID: return QStringLiteral("id");
    case RecordingProperty::RECORDING_NAME: return QStringLiteral("recording_name");
    case RecordingProperty::CHAMBER_ID: return QStringLiteral("chamber_id");
    case RecordingProperty::USER_ID: return QStringLiteral("user_id");
    case RecordingProperty::SECONDS_INTERVAL: return QStringLiteral("seconds_interval");
    case RecordingProperty::START_TIME: return QStringLiteral("start_time");
    case RecordingProperty::END_TIME: return QStringLiteral("end_time");
    case RecordingProperty::IS_ACTIVE: return QStringLiteral("is_active");
    case RecordingProperty::ADDITIONAL_INFO: return QStringLiteral("additional_info");
    case RecordingProperty::FREE_TEXT: return QStringLiteral("free_text");
    case RecordingProperty::IS_ARCHIVED: return QStringLiteral("is_archived");
    case RecordingProperty::AUTOMATICALLY_CREATE_REPORT: return QStringLiteral("automatically_create_report");
    case RecordingProperty::IS_START_RECONDING_ALLOWED: return QStringLiteral("is_start_reconding_allowed");
    case RecordingProperty::NUMBER_OF_RECORDSETS: return QStringLiteral("number_of_recordsets");
    }
    // Reached only by a value outside the fourteen cases. It asserts in debug builds and otherwise
    // returns an empty QString.
    Q_ASSERT_X(false, "SchemaNames::lookupRecordingColumnName", "not a single column bit");
    return QString();
}

} // namespace quorin::base::connection::databaseconnection
