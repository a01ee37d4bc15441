/*
 * Declares static lookups that turn a table, or a value of a property enumeration, into the SQL
 * name used in both databases, plus nSignalsMax, the number of numbered value columns a record set
 * has. The class holds no state and needs no order of calls. The record-set table text reads
 * nSignalsMax to decide how many signal columns it builds. The schema catalogue calls the
 * same-named lookups through DatabaseConnection, casting each integer from zero up to a fixed
 * count to a property enumeration, so those enumerations are treated as numbered from zero without
 * gaps.
 */
#pragma once

#include "Domain/Types/PropertyEnumerations.h"

#include <QString>

namespace quorin::base::connection::databaseconnection {

// The names of every table and column of both databases, in one place. Repositories, the schema
// catalogue and the table texts take their names from here; the facade answers the same lookups.
class SchemaNames
{
public:
    // The number of value columns of a record set.
    static int nSignalsMax();

    // Table names.
    static QString lookupAccessTableName();
    static QString lookupAdditionalInfoTableName();
    // The catalogue pairs this table's name with the text that creates "application_alarm".
    // createMissingTables decides whether to run that text by finding this name in sqlite_master,
    // so the two must be the same string; otherwise the CREATE runs against an existing table and
    // fails inside its batch.
    static QString lookupAlarmTableName();
    static QString lookupAlarmHasSignalTableName();
    static QString lookupCameraTableName();
    static QString lookupChamberTableName();
    static QString lookupChamberCustomSignalNameTableName();
    static QString lookupChamberSignalDelayTableName();
    static QString lookupChamberSubscribedSignalTableName();
    static QString lookupChamberTypeHasAdditionalInfoTableName();
    static QString lookupChamberTypeHasControlSignalTableName();
    static QString lookupChamberTypeHasDataloggerSignalTableName();
    static QString lookupChamberTypeHasOptionTableName();
    static QString lookupChamberTypeHasProtocolTableName();
    static QString lookupChamberTypeHasSignalTableName();
    static QString lookupChamberTypeHasTestSignalTableName();
    static QString lookupChamberTypeHasToleranceRangeTableName();
    static QString lookupChamberTypeTableName();
    static QString lookupControllerTableName();
    static QString lookupControllerDataTableName();
    static QString lookupControlSignalTableName();
    static QString lookupDefaultToleranceRangeTableName();
    static QString lookupGlobalSettingsTableName();
    static QString lookupMailRecipientTableName();
    static QString lookupMetaRecordingHasRecordingTableName();
    static QString lookupOptionTableName();
    static QString lookupProgramTableName();
    static QString lookupProgramSectionTableName();
    static QString lookupProgramStepRepetitionTableName();
    static QString lookupProgramSetpointTableName();
    static QString lookupProgramStepTableName();
    static QString lookupProtocolTableName();
    static QString lookupRecordingTableName();
    static QString lookupRecordingHasSignalColumnTableName();
    // The record-set comment text names "record_set" directly as its foreign-key target, and so
    // does the record-set index text. This name is therefore tied to that literal as well as to
    // its own CREATE text.
    static QString lookupRecordsetTableName();
    static QString lookupRecordsetCommentTableName();
    static QString lookupRoomTableName();
    static QString lookupRoomChamberPositionTableName();
    // The catalogue pairs this name with the text that creates "log_entry", and both log-entry
    // index texts name that table directly.
    static QString lookupProtocolEntryTableName();
    static QString lookupSignalTableName();
    static QString lookupToleranceRangeTableName();
    // The catalogue pairs this name with the "application_user" text. Several other texts name
    // "application_user" literally in their foreign keys, so this name cannot change on its own.
    static QString lookupUserTableName();
    static QString lookupUserHasSecurityQuestionTableName();
    static QString lookupUserHasChamberSignalVisibilityPreferenceTableName();
    static QString lookupUserPreferencesTableName();
    static QString lookupValueTypeTableName();
    // Only the table name has a lookup; the catalogue writes the three column names of this table
    // literally.
    static QString lookupUserRecordingConfigTableName();

    // Column names; a name containing "%1" is a pattern for a numbered column family.
    static QString lookupAccessColumnName(domain::types::AccessProperty property);
    static QString lookupAdditionalInfoColumnName(domain::types::AdditionalInfoProperty property);
    // The catalogue asks for properties 0 to 11 and expands a "%1" name only to numbers 1 and 2,
    // although the alarm text has five short-description argument columns.
    static QString lookupAlarmColumnName(domain::types::AlarmProperty property);
    static QString lookupAlarmHasSignalColumnName(domain::types::AlarmHasSignalProperty property);
    static QString lookupCameraColumnName(domain::types::CameraProperty property);
    static QString lookupChamberColumnName(domain::types::ChamberProperty property);
    static QString lookupChamberCustomSignalNameColumnName(domain::types::ChamberCustomSignalNameProperty property);
    static QString lookupChamberSignalDelayColumnName(domain::types::ChamberSignalDelayProperty property);
    static QString lookupChamberSubscribedSignalColumnName(domain::types::ChamberSubscribedSignalProperty property);
    static QString lookupChamberTypeColumnName(domain::types::ChamberTypeProperty property);
    static QString lookupChamberTypeHasAdditionalInfoColumnName(domain::types::ChamberTypeHasAdditionalInfoProperty property);
    static QString lookupChamberTypeHasControlSignalColumnName(domain::types::ChamberTypeHasControlSignalProperty property);
    static QString lookupChamberTypeHasDataloggerSignalColumnName(domain::types::ChamberTypeHasDataloggerSignalProperty property);
    static QString lookupChamberTypeHasOptionColumnName(domain::types::ChamberTypeHasOptionProperty property);
    static QString lookupChamberTypeHasProtocolColumnName(domain::types::ChamberTypeHasProtocolProperty property);
    static QString lookupChamberTypeHasSignalColumnName(domain::types::ChamberTypeHasSignalProperty property);
    static QString lookupChamberTypeHasTestSignalColumnName(domain::types::ChamberTypeHasTestSignalProperty property);
    static QString lookupChamberTypeHasToleranceRangeColumnName(domain::types::ChamberTypeHasToleranceRangeProperty property);
    static QString lookupControlSignalColumnName(domain::types::ControlSignalProperty property);
    static QString lookupControllerColumnName(domain::types::ControllerProperty property);
    static QString lookupControllerDataColumnName(domain::types::ControllerDataProperty property);
    static QString lookupDefaultToleranceRangeColumnName(domain::types::DefaultToleranceRangeProperty property);
    // The catalogue asks for properties 0 to 44, one for each of the forty-five columns of the
    // settings text, and requires every one of them in an existing file.
    static QString lookupGlobalSettingsColumnName(domain::types::GlobalSettingsProperty property);
    static QString lookupMailRecipientColumnName(domain::types::MailRecipientProperty property);
    static QString lookupMetaRecordingHasRecordingColumnName(domain::types::MetaRecordingHasRecordingProperty property);
    static QString lookupOptionColumnName(domain::types::OptionProperty property);
    static QString lookupProgramColumnName(domain::types::ProgramProperty property);
    static QString lookupProgramSectionColumnName(domain::types::ProgramSectionProperty property);
    static QString lookupProgramSetpointColumnName(domain::types::ProgramSetpointProperty property);
    static QString lookupProgramStepColumnName(domain::types::ProgramStepProperty property);
    static QString lookupProgramStepRepetitionColumnName(domain::types::ProgramStepRepetitionProperty property);
    static QString lookupProtocolColumnName(domain::types::ProtocolProperty property);
    // The catalogue asks for properties 0 to 5 and expands a "%1" name to numbers 1 to 10, which
    // matches the ten argument columns of the log-entry text.
    static QString lookupProtocolEntryColumnName(domain::types::ProtocolEntryProperty property);
    // The catalogue does not walk this enumeration by number. It asks for fourteen named
    // properties, one for each column of the recording text.
    static QString lookupRecordingColumnName(domain::types::RecordingProperty property);
    static QString lookupRecordingHasSignalColumnColumnName(domain::types::RecordingHasSignalColumnProperty property);
    // The catalogue asks for properties 0 to 7 and expands a "%1" name up to nSignalsMax. The
    // expansion must therefore give the same names as the "signal_N" columns the record-set text
    // builds.
    static QString lookupRecordsetColumnName(const domain::types::RecordsetProperty& property);
    static QString lookupRecordsetCommentColumnName(const domain::types::RecordsetCommentProperty& property);
    static QString lookupRoomColumnName(domain::types::RoomProperty property);
    static QString lookupRoomChamberPositionColumnName(domain::types::RoomChamberPositionProperty property);
    static QString lookupSignalColumnName(domain::types::SignalProperty property);
    static QString lookupToleranceRangeColumnName(domain::types::ToleranceRangeProperty property);
    static QString lookupUserColumnName(domain::types::UserProperty property);
    static QString lookupUserHasChamberSignalVisibilityPreferenceColumnName(domain::types::UserHasChamberSignalVisibilityPreference property);
    static QString lookupUserHasSecurityQuestionColumnName(domain::types::UserHasSecurityQuestionProperty property);
    static QString lookupUserPreferencesColumnName(domain::types::UserPreferencesProperty property);
    static QString lookupValueTypeColumnName(domain::types::ValueTypeProperty property);
};

} // namespace quorin::base::connection::databaseconnection
