#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/SqlAccessDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlAlarmDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlCameraDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlProtocolDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlSettingsDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlUserDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SchemaCatalogue.h"
#include "Base/Connection/DatabaseConnection/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlRoomDatabaseConnection.h"
// Programs
#include "Base/Connection/DatabaseConnection/SqlProgramDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlRecordingDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/SqlRecordsetDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/sqlhelper.h"

#include <cstddef>

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(DATABASECONNECTION, "quorin.DatabaseConnection")

using namespace domain::types;
using domain::api::ISqlConnection;

namespace {

template <typename Property, std::size_t N>
QString columnName(const char* const (&names)[N], Property property)
{
    const auto index = static_cast<std::size_t>(property);
    Q_ASSERT_X(index < N, "DatabaseConnection", "not a property of this table");
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

} // namespace

DatabaseConnection::DatabaseConnection(bool flag, QObject* parent) : QObject(parent)
{
    // How a repository joins: its shared pointer is made here, in the order Access, Alarm, Camera,
    // Chamber, Configuration, Program, Protocol (with `flag`), Recording, Recordset, Room,
    // Settings, User (with `flag`), and handed to join() with the function that wires it. That one
    // call puts it into the wiring, the error chain and initialize(); the forwarding of its
    // interface's operations goes beside the interface's other operations in this class.
    chamber_ = QSharedPointer<SqlChamberDatabaseConnection>::create(nullptr);
    configuration_ = QSharedPointer<SqlConfigurationDatabaseConnection>::create(nullptr);
    room_ = QSharedPointer<SqlRoomDatabaseConnection>::create(nullptr);
    join(chamber_, [this](ISqlConnection* connection, ISqlConnection*) {
        return chamber_->setDependencies(connection, configuration_.data(), room_.data());
    });
    join(configuration_, [this](ISqlConnection*, ISqlConnection* configurationConnection) {
        return configuration_->setDependencies(configurationConnection);
    });
    // Programs: their set points take the units of the configuration database's signals.
    program_ = QSharedPointer<SqlProgramDatabaseConnection>::create(nullptr);
    join(program_, [this](ISqlConnection* connection, ISqlConnection*) {
        return program_->setDependencies(connection, configuration_.data());
    });
    // Recordings and their record sets.
    recording_ = QSharedPointer<SqlRecordingDatabaseConnection>::create(nullptr);
    recordset_ = QSharedPointer<SqlRecordsetDatabaseConnection>::create(nullptr);
    join(recording_, [this](ISqlConnection* connection, ISqlConnection*) {
        return recording_->setDependencies(connection, chamber_.data(), recordset_.data());
    });
    join(recordset_, [this](ISqlConnection* connection, ISqlConnection*) {
        return recordset_->setDependencies(connection, configuration_.data(), chamber_.data());
    });
    join(room_, [this](ISqlConnection* connection, ISqlConnection*) { return room_->setDependencies(connection); });

    access_ = QSharedPointer<SqlAccessDatabaseConnection>::create(nullptr);
    join(access_, [this](ISqlConnection*, ISqlConnection* configurationConnection) {
        return access_->setDependencies(configurationConnection);
    });
    alarm_ = QSharedPointer<SqlAlarmDatabaseConnection>::create(nullptr);
    join(alarm_, [this](ISqlConnection* connection, ISqlConnection*) {
        return alarm_->setDependencies(connection, configuration_.data(), chamber_.data());
    });
    camera_ = QSharedPointer<SqlCameraDatabaseConnection>::create(nullptr);
    join(camera_, [this](ISqlConnection* connection, ISqlConnection*) {
        return camera_->setDependencies(connection);
    });
    protocol_ = QSharedPointer<SqlProtocolDatabaseConnection>::create(flag, nullptr);
    join(protocol_, [this](ISqlConnection* connection, ISqlConnection*) {
        return protocol_->setDependencies(connection);
    });
    settings_ = QSharedPointer<SqlSettingsDatabaseConnection>::create(nullptr);
    join(settings_, [this](ISqlConnection* connection, ISqlConnection*) {
        return settings_->setDependencies(connection);
    });
    user_ = QSharedPointer<SqlUserDatabaseConnection>::create(flag, nullptr);
    join(user_, [this](ISqlConnection* connection, ISqlConnection*) {
        return user_->setDependencies(connection, configuration_.data(), protocol_.data());
    });
}

DatabaseConnection::~DatabaseConnection() = default;

bool DatabaseConnection::setDependencies(ISqlConnection* connection, ISqlConnection* configurationConnection)
{
    connection_ = connection;
    configurationConnection_ = configurationConnection;
    if (!areDependenciesSet()) {
        // No repository may go on using a connection that its owner may be about to close.
        for (const JoinedRepository& repository : repositories_)
            repository.wire(nullptr, nullptr);
        return false;
    }
    for (const JoinedRepository& repository : repositories_) {
        if (!repository.wire(connection_, configurationConnection_))
            return false;
    }
    return true;
}

bool DatabaseConnection::areDependenciesSet() const
{
    return connection_ && configurationConnection_;
}

bool DatabaseConnection::isDatabaseVersionWrong() const
{
    return databaseVersionWrong_;
}

int DatabaseConnection::nSignalsMax()
{
    return 48;
}

void DatabaseConnection::connectSignals()
{
    for (const JoinedRepository& repository : repositories_)
        repository.chainErrors();
}

bool DatabaseConnection::initialize()
{
    connectSignals();
    databaseVersionWrong_ = false;
    if (!areDependenciesSet()) {
        emit error(DatabaseConnectionError::CONNECTION_NOT_SET);
        return false;
    }

    const SchemaCatalogue::State state = SchemaCatalogue::inspect(*connection_);
    switch (state) {
    case SchemaCatalogue::State::UNREADABLE:
        // A wrong key or a file that is no database: neither outdated nor to be created.
        qCCritical(DATABASECONNECTION) << "The database cannot be read: wrong key or not a database";
        emit error(DatabaseConnectionError::DATABASE_NOT_OPENED);
        return false;
    case SchemaCatalogue::State::OUTDATED:
        databaseVersionWrong_ = true;
        return false;
    case SchemaCatalogue::State::EMPTY:
    case SchemaCatalogue::State::CURRENT:
        break;
    }

    // A table without a column that its repository needs fails here rather than at its first use,
    // and before anything is created, so that such a file stays as it was.
    return keepJournalOnDisk() && SchemaCatalogue::hasRequiredColumns(*connection_)
        && SchemaCatalogue::createMissingTables(*connection_, state == SchemaCatalogue::State::EMPTY)
        && initializeRepositories();
}

bool DatabaseConnection::keepJournalOnDisk()
{
    // The connection keeps its rollback journal in memory, which a crash in the middle of a write
    // turns into a corrupt file; the application's database keeps it on disk, and as SQLite's
    // default kind, so that a plain copy of the file is complete.
    const QVariant mode =
        connection_->fetchSingleValue(FixedSqlStatement(QStringLiteral("PRAGMA journal_mode = DELETE")));
    // SQLite answers with the mode in force afterwards, which is the old one when it could not switch.
    if (sqlhelper::readStringSqlValue(mode, QString()).compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    qCCritical(DATABASECONNECTION) << "Could not keep the journal of the database on disk";
    return false;
}

bool DatabaseConnection::initializeRepositories()
{
    for (const JoinedRepository& repository : repositories_) {
        if (!repository.initializing->initialize())
            return false;
    }
    return true;
}

// ---- Programs ----

QList<ProgramData> DatabaseConnection::getAllPrograms()
{
    return program_->getAllPrograms();
}

ProgramData DatabaseConnection::getProgram(const ProgramId& id)
{
    return program_->getProgram(id);
}

QString DatabaseConnection::getProgramName(const ProgramId& id)
{
    return program_->getProgramName(id);
}

bool DatabaseConnection::getProgramStateEdited(const ProgramId& id)
{
    return program_->getProgramStateEdited(id);
}

UserId DatabaseConnection::getProgramUserId(const ProgramId& id)
{
    return program_->getProgramUserId(id);
}

ChamberTypeId DatabaseConnection::getProgramChamberTypeId(const ProgramId& id)
{
    return program_->getProgramChamberTypeId(id);
}

bool DatabaseConnection::exportProgram(const ProgramId& id, const QUrl& file)
{
    return program_->exportProgram(id, file);
}

ProgramId DatabaseConnection::importProgram(const QUrl& file, const UserId& user)
{
    return program_->importProgram(file, user);
}

bool DatabaseConnection::addProgram(ProgramData& program)
{
    return program_->addProgram(program);
}

bool DatabaseConnection::deleteProgram(const ProgramId& id)
{
    return program_->deleteProgram(id);
}

bool DatabaseConnection::updateProgram(const ProgramData& program)
{
    return program_->updateProgram(program);
}

bool DatabaseConnection::updateProgramName(const ProgramId& id, const QString& name)
{
    return program_->updateProgramName(id, name);
}

ProgramId DatabaseConnection::findProgramByName(const QString& name)
{
    return program_->findProgramByName(name);
}

bool DatabaseConnection::isProgramIdValid(const ProgramId& id)
{
    return program_->isProgramIdValid(id);
}

ProgramData::Type DatabaseConnection::getProgramType(const ProgramId& id)
{
    return program_->getProgramType(id);
}

bool DatabaseConnection::hasSubPrograms(const ProgramId& id)
{
    return program_->hasSubPrograms(id);
}

bool DatabaseConnection::containsProgramStepRepetitions(const ProgramStepRepetition& repetition)
{
    return program_->containsProgramStepRepetitions(repetition);
}

bool DatabaseConnection::addProgramStep(ProgramStep& step)
{
    return program_->addProgramStep(step);
}

bool DatabaseConnection::updateProgramSteps(const ProgramId& id, QList<ProgramStep>& steps)
{
    return program_->updateProgramSteps(id, steps);
}

QList<ProgramStep> DatabaseConnection::getProgramSteps(const ProgramId& id)
{
    return program_->getProgramSteps(id);
}

bool DatabaseConnection::addProgramStepRepetition(ProgramStepRepetition& repetition)
{
    return program_->addProgramStepRepetition(repetition);
}

bool DatabaseConnection::updateProgramStepRepetitions(const ProgramId& id, QList<ProgramStepRepetition>& repetitions)
{
    return program_->updateProgramStepRepetitions(id, repetitions);
}

bool DatabaseConnection::deleteProgramStepRepetition(const ProgramStepRepetitionId& id)
{
    return program_->deleteProgramStepRepetition(id);
}

bool DatabaseConnection::updateProgramStepRepetition(const ProgramStepRepetition& repetition)
{
    return program_->updateProgramStepRepetition(repetition);
}

QList<ProgramStepRepetition> DatabaseConnection::getProgramStepRepetitions(const ProgramId& id)
{
    return program_->getProgramStepRepetitions(id);
}

ProgramStepRepetition DatabaseConnection::getProgramStepRepetition(const ProgramSectionId& start,
                                                                   const ProgramSectionId& end)
{
    return program_->getProgramStepRepetition(start, end);
}

QString DatabaseConnection::lookupAccessTableName()
{
    return QStringLiteral("activity_access");
}

QString DatabaseConnection::lookupAdditionalInfoTableName()
{
    return QStringLiteral("additional_info");
}

QString DatabaseConnection::lookupAlarmTableName()
{
    return QStringLiteral("application_alarm");
}

QString DatabaseConnection::lookupAlarmHasSignalTableName()
{
    return QStringLiteral("alarm_has_signal");
}

QString DatabaseConnection::lookupCameraTableName()
{
    return QStringLiteral("camera");
}

QString DatabaseConnection::lookupChamberTableName()
{
    return QStringLiteral("chamber");
}

QString DatabaseConnection::lookupChamberCustomSignalNameTableName()
{
    return QStringLiteral("chamber_has_custom_signal_name");
}

QString DatabaseConnection::lookupChamberSignalDelayTableName()
{
    return QStringLiteral("chamber_has_signal_delay");
}

QString DatabaseConnection::lookupChamberSubscribedSignalTableName()
{
    return QStringLiteral("chamber_has_subscribed_signal");
}

QString DatabaseConnection::lookupChamberTypeHasAdditionalInfoTableName()
{
    return QStringLiteral("chamber_type_has_additional_info");
}

QString DatabaseConnection::lookupChamberTypeHasControlSignalTableName()
{
    return QStringLiteral("chamber_type_has_control_signals");
}

QString DatabaseConnection::lookupChamberTypeHasDataloggerSignalTableName()
{
    return QStringLiteral("chamber_type_has_datalogger_signal");
}

QString DatabaseConnection::lookupChamberTypeHasOptionTableName()
{
    return QStringLiteral("chamber_type_has_options");
}

QString DatabaseConnection::lookupChamberTypeHasProtocolTableName()
{
    return QStringLiteral("chamber_type_has_protocol");
}

QString DatabaseConnection::lookupChamberTypeHasSignalTableName()
{
    return QStringLiteral("chamber_type_has_signal");
}

QString DatabaseConnection::lookupChamberTypeHasTestSignalTableName()
{
    return QStringLiteral("chamber_type_has_test_signal");
}

QString DatabaseConnection::lookupChamberTypeHasToleranceRangeTableName()
{
    return QStringLiteral("chamber_type_has_tolerance_range");
}

QString DatabaseConnection::lookupChamberTypeTableName()
{
    return QStringLiteral("chamber_type");
}

QString DatabaseConnection::lookupControllerTableName()
{
    return QStringLiteral("controller");
}

QString DatabaseConnection::lookupControllerDataTableName()
{
    return QStringLiteral("controller_data");
}

QString DatabaseConnection::lookupControlSignalTableName()
{
    return QStringLiteral("control_signals");
}

QString DatabaseConnection::lookupDefaultToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

QString DatabaseConnection::lookupGlobalSettingsTableName()
{
    return QStringLiteral("global_settings");
}

QString DatabaseConnection::lookupMailRecipientTableName()
{
    return QStringLiteral("mail_recipient");
}

QString DatabaseConnection::lookupMetaRecordingHasRecordingTableName()
{
    return QStringLiteral("meta_recording_has_recording");
}

QString DatabaseConnection::lookupOptionTableName()
{
    return QStringLiteral("options");
}

QString DatabaseConnection::lookupProgramTableName()
{
    return QStringLiteral("program");
}

QString DatabaseConnection::lookupProgramSectionTableName()
{
    return QStringLiteral("program_section");
}

QString DatabaseConnection::lookupProgramStepRepetitionTableName()
{
    return QStringLiteral("program_step_repetition");
}

QString DatabaseConnection::lookupProgramSetpointTableName()
{
    return QStringLiteral("program_setpoint");
}

QString DatabaseConnection::lookupProgramStepTableName()
{
    return QStringLiteral("program_step");
}

QString DatabaseConnection::lookupProtocolTableName()
{
    return QStringLiteral("protocol");
}

QString DatabaseConnection::lookupRecordingTableName()
{
    return QStringLiteral("recording");
}

QString DatabaseConnection::lookupRecordingHasSignalColumnTableName()
{
    return QStringLiteral("recording_has_signal_column");
}

QString DatabaseConnection::lookupRecordsetTableName()
{
    return QStringLiteral("record_set");
}

QString DatabaseConnection::lookupRecordsetCommentTableName()
{
    return QStringLiteral("record_set_comment");
}

QString DatabaseConnection::lookupRoomTableName()
{
    return QStringLiteral("room");
}

QString DatabaseConnection::lookupRoomChamberPositionTableName()
{
    return QStringLiteral("room_chamber_position");
}

QString DatabaseConnection::lookupProtocolEntryTableName()
{
    return QStringLiteral("log_entry");
}

QString DatabaseConnection::lookupSignalTableName()
{
    return QStringLiteral("signal");
}

QString DatabaseConnection::lookupToleranceRangeTableName()
{
    return QStringLiteral("tolerance_range");
}

QString DatabaseConnection::lookupUserTableName()
{
    return QStringLiteral("application_user");
}

QString DatabaseConnection::lookupUserHasSecurityQuestionTableName()
{
    return QStringLiteral("user_has_security_question");
}

QString DatabaseConnection::lookupUserHasChamberSignalVisibilityPreferenceTableName()
{
    return QStringLiteral("user_has_chamber_signal_visibility_preference");
}

QString DatabaseConnection::lookupUserPreferencesTableName()
{
    return QStringLiteral("user_preferences");
}

QString DatabaseConnection::lookupValueTypeTableName()
{
    return QStringLiteral("value_type");
}

QString DatabaseConnection::lookupUserRecordingConfigTableName()
{
    return QStringLiteral("user_recording_config");
}

QString DatabaseConnection::lookupAccessColumnName(AccessProperty property)
{
    static const char* const names[] = {"component_id", "activity_id", "min_user_level"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupAdditionalInfoColumnName(AdditionalInfoProperty property)
{
    static const char* const names[] = {"id", "article_nr", "info"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupAlarmColumnName(AlarmProperty property)
{
    static const char* const names[] = {"id", "alarm_timestamp", "alarm_type", "is_active", "alarm_status",
                                        "user_id", "alarm_name", "short_description", "num_short_desc_args",
                                        "short_desc_arg_%1", "description", "chamber_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupAlarmHasSignalColumnName(AlarmHasSignalProperty property)
{
    static const char* const names[] = {"alarm_id", "signal_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupCameraColumnName(CameraProperty property)
{
    static const char* const names[] = {"id", "ip_v4_address", "ip_v6_address", "usb_port", "recording_id",
                                        "recording_interval"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberColumnName(ChamberProperty property)
{
    static const char* const names[] = {"id", "chamber_name", "chamber_type_id", "chamber_type_additional_info_id",
                                        "serial_no", "is_archived", "is_subscribed", "ip_v4_address",
                                        "ip_v6_address", "mac_address", "is_active", "modbus_address", "com_port",
                                        "baud_rate", "data_bits", "stop_bits", "parity", "protocol_id",
                                        "converter_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberCustomSignalNameColumnName(ChamberCustomSignalNameProperty property)
{
    static const char* const names[] = {"chamber_id", "signal_id", "signal_name"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberSignalDelayColumnName(ChamberSignalDelayProperty property)
{
    static const char* const names[] = {"chamber_id", "signal_id", "delay1_in_seconds", "delay2_in_seconds"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberSubscribedSignalColumnName(ChamberSubscribedSignalProperty property)
{
    static const char* const names[] = {"chamber_id", "signal_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeColumnName(ChamberTypeProperty property)
{
    static const char* const names[] = {"id", "type", "developement_state", "size", "voltage", "image",
                                        "description", "firmware_start", "firmware_ende", "setup_kennung",
                                        "setup_version_start", "setup_version_ende", "kennung_programme",
                                        "controller_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasAdditionalInfoColumnName(ChamberTypeHasAdditionalInfoProperty property)
{
    static const char* const names[] = {"chamber_type_id", "additional_info_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasControlSignalColumnName(ChamberTypeHasControlSignalProperty property)
{
    static const char* const names[] = {"chamber_type_id", "control_signals_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasDataloggerSignalColumnName(ChamberTypeHasDataloggerSignalProperty property)
{
    static const char* const names[] = {"chamber_type_id", "datalogger_signal_id", "channel"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasOptionColumnName(ChamberTypeHasOptionProperty property)
{
    static const char* const names[] = {"chamber_type_id", "options_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasProtocolColumnName(ChamberTypeHasProtocolProperty property)
{
    static const char* const names[] = {"chamber_type_id", "protocol_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasSignalColumnName(ChamberTypeHasSignalProperty property)
{
    static const char* const names[] = {"chamber_type_id", "signal_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasTestSignalColumnName(ChamberTypeHasTestSignalProperty property)
{
    static const char* const names[] = {"chamber_type_id", "test_signal_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupChamberTypeHasToleranceRangeColumnName(ChamberTypeHasToleranceRangeProperty property)
{
    static const char* const names[] = {"chamber_type_id", "tolerance_range_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupControlSignalColumnName(ControlSignalProperty property)
{
    static const char* const names[] = {"id", "name", "bitposition", "userlevel", "read", "write"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupControllerColumnName(ControllerProperty property)
{
    static const char* const names[] = {"id", "type"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupControllerDataColumnName(ControllerDataProperty property)
{
    static const char* const names[] = {"id", "address", "address_type", "variable_type", "access", "description",
                                        "controller_id", "set_point_nr", "comment"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupDefaultToleranceRangeColumnName(DefaultToleranceRangeProperty property)
{
    static const char* const names[] = {"id", "name", "set_point", "process_value", "range_min", "range_max",
                                        "delay1", "delay2"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupGlobalSettingsColumnName(GlobalSettingsProperty property)
{
    static const char* const names[] = {"id", "event_do_repeat", "event_repetition_interval",
                                        "report_creation_interval", "report_language", "report_file_format",
                                        "report_file_prefix", "report_file_path", "report_header_logo_path",
                                        "report_header_logo_position", "report_header_title",
                                        "report_watermark_path", "report_enabled_chapters", "report_watermark_text",
                                        "base_password", "quick_recording_name_template",
                                        "quick_recording_seconds_interval", "resume_recordings_on_startup",
                                        "access_control_active", "security_questions_active",
                                        "password_validity_period", "screen_lock_timeout", "smtp_server",
                                        "smtp_port", "smtp_connection_type", "smtp_username", "smtp_password",
                                        "smtp_sender", "prealarm_seconds_delay", "backup_interval",
                                        "backup_time_of_day", "backup_day_of_x", "backup_path", "backup_password",
                                        "backup_keep_strategy", "backup_keep_num",
                                        "max_number_of_allowed_failed_logins", "quorin_ip_address", "quorin_port",
                                        "quorin_num_connection_attempts", "quorin_is_active", "rodovoze_ip_address",
                                        "rodovoze_port", "rodovoze_num_connection_attempts", "rodovoze_is_active"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupMailRecipientColumnName(MailRecipientProperty property)
{
    static const char* const names[] = {"id", "mail_address"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupMetaRecordingHasRecordingColumnName(MetaRecordingHasRecordingProperty property)
{
    static const char* const names[] = {"meta_recording_id", "recording_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupOptionColumnName(OptionProperty property)
{
    static const char* const names[] = {"id", "name", "fix"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProgramColumnName(ProgramProperty property)
{
    static const char* const names[] = {"id", "program_name", "user_id", "info_text", "program_type", "edited",
                                        "chamber_type_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProgramSectionColumnName(ProgramSectionProperty property)
{
    static const char* const names[] = {"id", "duration_in_seconds", "transition_type", "breakpoint",
                                        "program_event_message"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProgramSetpointColumnName(ProgramSetpointProperty property)
{
    static const char* const names[] = {"program_section_id", "signal_id", "setpoint", "tolerance_range_min",
                                        "tolerance_range_max"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProgramStepColumnName(ProgramStepProperty property)
{
    static const char* const names[] = {"id", "program_id", "order_number", "step_type", "section_id",
                                        "sub_program_id"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProgramStepRepetitionColumnName(ProgramStepRepetitionProperty property)
{
    static const char* const names[] = {"id", "program_id", "start_step_id", "end_step_id", "num_repetitions"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProtocolColumnName(ProtocolProperty property)
{
    static const char* const names[] = {"id", "type", "interface"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupProtocolEntryColumnName(ProtocolEntryProperty property)
{
    static const char* const names[] = {"id", "creation_time", "user_id", "event_description", "num_args", "arg_%1"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRecordingHasSignalColumnColumnName(RecordingHasSignalColumnProperty property)
{
    static const char* const names[] = {"recording_id", "signal_id", "recordset_signal_column"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRecordsetColumnName(const RecordsetProperty& property)
{
    static const char* const names[] = {"id", "recording_id", "record_time", "signal_%1",
                                        "is_retrieved_from_chamber", "alarm_type", "camera_image_path",
                                        "chamber_mode"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRecordsetCommentColumnName(const RecordsetCommentProperty& property)
{
    static const char* const names[] = {"recordset_id", "user_id", "creation_time", "comment_text"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRoomColumnName(RoomProperty property)
{
    static const char* const names[] = {"id", "room_name", "image_path", "image_scale"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRoomChamberPositionColumnName(RoomChamberPositionProperty property)
{
    static const char* const names[] = {"chamber_id", "room_id", "chamber_pos_x", "chamber_pos_y"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupSignalColumnName(SignalProperty property)
{
    static const char* const names[] = {"id", "name", "read", "write_basic", "write_manual", "write_auto", "unit",
                                        "user_level", "limit_min", "limit_max", "bitposition", "signal_type",
                                        "value_type", "set_point_signal", "time_programmable", "week_programmable"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupToleranceRangeColumnName(ToleranceRangeProperty property)
{
    static const char* const names[] = {"effective_from", "chamber_id", "signal_id", "range_type", "range_min",
                                        "range_max"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupUserColumnName(UserProperty property)
{
    static const char* const names[] = {"id", "login_name", "mail_address", "first_name", "last_name",
                                        "password_hash", "password_salt", "password_creation_time",
                                        "password_expiration_time", "password_is_temporary",
                                        "number_failed_login_attempts", "number_failed_security_question_attempts",
                                        "is_banned", "is_deleted", "user_level"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupUserHasChamberSignalVisibilityPreferenceColumnName(UserHasChamberSignalVisibilityPreference property)
{
    static const char* const names[] = {"user_id", "chamber_id", "signal_id", "position"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupUserHasSecurityQuestionColumnName(UserHasSecurityQuestionProperty property)
{
    static const char* const names[] = {"user_id", "question_id", "answer_hash", "answer_salt"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupUserPreferencesColumnName(UserPreferencesProperty property)
{
    static const char* const names[] = {"user_id", "default_file_format", "localization", "time_format",
                                        "date_format", "decimal_format", "temperature_unit", "humidity_unit"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupValueTypeColumnName(ValueTypeProperty property)
{
    static const char* const names[] = {"id", "name", "decimal_places", "color"};
    return columnName(names, property);
}

QString DatabaseConnection::lookupRecordingColumnName(RecordingProperty property)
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
    Q_ASSERT_X(false, "DatabaseConnection::lookupRecordingColumnName", "not a single column bit");
    return QString();
}

bool DatabaseConnection::addChamber(domain::types::ChamberData& chamber)
{
    return chamber_->addChamber(chamber);
}

QList<QSharedPointer<domain::types::ChamberData>> DatabaseConnection::getAllChamberData(bool withRoomPosition)
{
    return chamber_->getAllChamberData(withRoomPosition);
}

QSharedPointer<domain::types::ChamberData> DatabaseConnection::getChamberData(const domain::types::ChamberId& id, bool withRoomPosition)
{
    return chamber_->getChamberData(id, withRoomPosition);
}

QVariant DatabaseConnection::getChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property)
{
    return chamber_->getChamberProperty(id, property);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getChamberSignals(const domain::types::ChamberId& id)
{
    return chamber_->getChamberSignals(id);
}

bool DatabaseConnection::updateChamber(const domain::types::ChamberData& chamber, bool withRoomPosition)
{
    return chamber_->updateChamber(chamber, withRoomPosition);
}

bool DatabaseConnection::setChamberProperty(const domain::types::ChamberData& chamber, domain::types::ChamberProperty property)
{
    return chamber_->setChamberProperty(chamber, property);
}

bool DatabaseConnection::setChamberProperty(const domain::types::ChamberId& id, domain::types::ChamberProperty property, const QVariant& value)
{
    return chamber_->setChamberProperty(id, property, value);
}

void DatabaseConnection::setChamberCustomSignalNames(const domain::types::ChamberId& id, const QMap<domain::types::SignalId, QString>& names)
{
    chamber_->setChamberCustomSignalNames(id, names);
}

QMap<domain::types::SignalId, QString> DatabaseConnection::getChamberCustomSignalNames(const domain::types::ChamberId& id)
{
    return chamber_->getChamberCustomSignalNames(id);
}

bool DatabaseConnection::deleteChamber(const domain::types::ChamberId& id)
{
    return chamber_->deleteChamber(id);
}

bool DatabaseConnection::archiveChamber(const domain::types::ChamberId& id)
{
    return chamber_->archiveChamber(id);
}

bool DatabaseConnection::restoreChamber(const domain::types::ChamberId& id)
{
    return chamber_->restoreChamber(id);
}

QMap<domain::types::SignalId, domain::types::ToleranceRange> DatabaseConnection::getToleranceRanges(const QDateTime& at, const domain::types::ChamberId& id, const QMap<int, domain::types::ChamberSignal>& signalMap)
{
    return chamber_->getToleranceRanges(at, id, signalMap);
}

QMap<domain::types::SignalId, domain::types::ToleranceRange> DatabaseConnection::getToleranceRanges(const QDateTime& at, const domain::types::RecordingId& id, const QMap<int, domain::types::ChamberSignal>& signalMap)
{
    return chamber_->getToleranceRanges(at, id, signalMap);
}

domain::types::ToleranceRange DatabaseConnection::getToleranceRange(const QDateTime& at, const domain::types::ChamberId& id, const domain::types::SignalId& signal)
{
    return chamber_->getToleranceRange(at, id, signal);
}

bool DatabaseConnection::setToleranceRange(const QDateTime& effectiveFrom, const domain::types::ChamberId& id, const domain::types::SignalId& signal, const domain::types::ToleranceRange& range)
{
    return chamber_->setToleranceRange(effectiveFrom, id, signal, range);
}

bool DatabaseConnection::isChamberSubscribed(const domain::types::ChamberId& id)
{
    return chamber_->isChamberSubscribed(id);
}

QList<domain::types::SignalId> DatabaseConnection::getSubscribedChamberSignals(const domain::types::ChamberId& id)
{
    return chamber_->getSubscribedChamberSignals(id);
}

bool DatabaseConnection::isAnyChamberSignalSubscribed(const domain::types::ChamberId& id, const QList<domain::types::SignalId>& signalIds)
{
    return chamber_->isAnyChamberSignalSubscribed(id, signalIds);
}

bool DatabaseConnection::isChamberSignalSubscribed(const domain::types::ChamberId& id, const domain::types::SignalId& signal)
{
    return chamber_->isChamberSignalSubscribed(id, signal);
}

bool DatabaseConnection::subscribeChamber(const domain::types::ChamberId& id)
{
    return chamber_->subscribeChamber(id);
}

bool DatabaseConnection::unsubscribeChamber(const domain::types::ChamberId& id)
{
    return chamber_->unsubscribeChamber(id);
}

bool DatabaseConnection::bulkSubscribeChambers(const QList<domain::types::ChamberId>& ids)
{
    return chamber_->bulkSubscribeChambers(ids);
}

bool DatabaseConnection::bulkUnsubscribeChambers(const QList<domain::types::ChamberId>& ids)
{
    return chamber_->bulkUnsubscribeChambers(ids);
}

bool DatabaseConnection::subscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal)
{
    return chamber_->subscribeChamberSignal(id, signal);
}

bool DatabaseConnection::unsubscribeChamberSignal(const domain::types::ChamberId& id, const domain::types::SignalId& signal)
{
    return chamber_->unsubscribeChamberSignal(id, signal);
}

QMap<domain::types::SignalId, int> DatabaseConnection::getAllChamberSignalDelaysInSeconds(const domain::types::ChamberId& id, bool first)
{
    return chamber_->getAllChamberSignalDelaysInSeconds(id, first);
}

int DatabaseConnection::getChamberSignalDelayInSeconds(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first)
{
    return chamber_->getChamberSignalDelayInSeconds(id, signal, first);
}

bool DatabaseConnection::hasChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first)
{
    return chamber_->hasChamberSignalDelay(id, signal, first);
}

bool DatabaseConnection::setChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal, bool first, int seconds)
{
    return chamber_->setChamberSignalDelay(id, signal, first, seconds);
}

domain::types::ToleranceRangeHistory DatabaseConnection::getToleranceRangeHistory(const domain::types::RecordingId& id)
{
    return chamber_->getToleranceRangeHistory(id);
}

QList<domain::types::ChamberTypeData> DatabaseConnection::getAllChamberTypeData(bool withSignals)
{
    return configuration_->getAllChamberTypeData(withSignals);
}

QList<domain::types::ChamberTypeData> DatabaseConnection::getAllProgrammableChamberTypeData()
{
    return configuration_->getAllProgrammableChamberTypeData();
}

domain::types::ChamberTypeData DatabaseConnection::getChamberTypeData(const domain::types::ChamberTypeId& id, bool withSignals)
{
    return configuration_->getChamberTypeData(id, withSignals);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getChamberSignals(const domain::types::ChamberTypeId& id)
{
    return configuration_->getChamberSignals(id);
}

QList<domain::api::IConfigurationDatabaseConnection::ProgrammableSignal> DatabaseConnection::getTimeProgrammableChamberSignals(const domain::types::ChamberTypeId& id)
{
    return configuration_->getTimeProgrammableChamberSignals(id);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getSetpointChamberSignals(const domain::types::ChamberTypeId& id)
{
    return configuration_->getSetpointChamberSignals(id);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getChamberSignals(const QList<domain::types::SignalId>& ids)
{
    return configuration_->getChamberSignals(ids);
}

domain::types::ChamberSignal DatabaseConnection::getChamberSignal(const domain::types::SignalId& id)
{
    return configuration_->getChamberSignal(id);
}

QMap<domain::types::SignalId, domain::types::ChamberSignal> DatabaseConnection::getMatchingSignals(const domain::types::ChamberTypeId& source, const domain::types::ChamberTypeId& destination)
{
    return configuration_->getMatchingSignals(source, destination);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getDataloggerChamberSignal(const domain::types::ChamberTypeId& id)
{
    return configuration_->getDataloggerChamberSignal(id);
}

domain::types::DefaultToleranceRange DatabaseConnection::getDefaultToleranceRange(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal, bool bySetPoint)
{
    return configuration_->getDefaultToleranceRange(id, signal, bySetPoint);
}

int DatabaseConnection::getChamberSignalDelay(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal, bool second)
{
    return configuration_->getChamberSignalDelay(id, signal, second);
}

domain::types::Unit::UnitId DatabaseConnection::getSignalUnitId(const domain::types::SignalId& signal)
{
    return configuration_->getSignalUnitId(signal);
}

QList<domain::types::Room> DatabaseConnection::getAllRooms()
{
    return room_->getAllRooms();
}

QUrl DatabaseConnection::getRoomImagePath(const domain::types::RoomId& id)
{
    return room_->getRoomImagePath(id);
}

bool DatabaseConnection::addRoom(domain::types::Room& room)
{
    return room_->addRoom(room);
}

bool DatabaseConnection::updateRoom(const domain::types::Room& room)
{
    return room_->updateRoom(room);
}

bool DatabaseConnection::deleteRoom(const domain::types::RoomId& id)
{
    return room_->deleteRoom(id);
}

domain::types::RoomPosition DatabaseConnection::getRoomPosition(const domain::types::ChamberId& id)
{
    return room_->getRoomPosition(id);
}

bool DatabaseConnection::setRoomPosition(const domain::types::ChamberId& id, const domain::types::RoomPosition& position)
{
    return room_->setRoomPosition(id, position);
}

QList<domain::types::ChamberId> DatabaseConnection::getChambersInRoom(const domain::types::RoomId& id)
{
    return room_->getChambersInRoom(id);
}

// Access rights.

UserLevel DatabaseConnection::getRequiredUserLevel(const ActivityId& activity) const
{
    return access_->getRequiredUserLevel(activity);
}

QList<ActivityId> DatabaseConnection::getGrantedActivities(UserLevel level) const
{
    return access_->getGrantedActivities(level);
}

// Alarms.

QList<Alarm> DatabaseConnection::getAllAlarms()
{
    // The alarm rows hold only the chamber's id; its name comes from the chamber repository.
    QHash<ChamberId, QString> chamberNames;
    for (const QSharedPointer<ChamberData>& chamber : chamber_->getAllChamberData(false))
        chamberNames.insert(chamber->getId(), chamber->getName());
    QList<Alarm> alarms = alarm_->getAllAlarms();
    for (Alarm& alarm : alarms)
        alarm.setChamberName(chamberNames.value(alarm.getChamberId()));
    return alarms;
}

int DatabaseConnection::getSignalAlarmDelay(const AlarmId& alarm, const SignalId& signal, bool second)
{
    return alarm_->getSignalAlarmDelay(alarm, signal, second);
}

bool DatabaseConnection::addAlarm(Alarm& alarm)
{
    return alarm_->addAlarm(alarm);
}

bool DatabaseConnection::updateAlarm(const Alarm& alarm)
{
    return alarm_->updateAlarm(alarm);
}

bool DatabaseConnection::deleteAlarm(const AlarmId& id)
{
    return alarm_->deleteAlarm(id);
}

QList<Alarm> DatabaseConnection::getAlarms(const ChamberId& chamber)
{
    return alarm_->getAlarms(chamber);
}

int DatabaseConnection::countAlarms(const ChamberId& chamber)
{
    return alarm_->countAlarms(chamber);
}

// Cameras.

QList<Camera> DatabaseConnection::getCameras(const RecordingId& recording)
{
    return camera_->getCameras(recording);
}

bool DatabaseConnection::addCamera(Camera& camera)
{
    return camera_->addCamera(camera);
}

bool DatabaseConnection::updateCamera(const Camera& camera)
{
    return camera_->updateCamera(camera);
}

bool DatabaseConnection::deleteCamera(const CameraId& id)
{
    return camera_->deleteCamera(id);
}

// The system log.

void DatabaseConnection::addProtocolEntry(const ProtocolEntry& entry)
{
    protocol_->addProtocolEntry(entry);
}

QList<ProtocolEntry> DatabaseConnection::getProtocolEntries(const TimeSpan& span, UserLevel level) const
{
    return protocol_->getProtocolEntries(span, level);
}

QList<ProtocolEntry> DatabaseConnection::getProtocolEntries(const TimeSpan& span, const UserId& user) const
{
    return protocol_->getProtocolEntries(span, user);
}

bool DatabaseConnection::hasProtocolEntries(const UserId& user) const
{
    return protocol_->hasProtocolEntries(user);
}

// Settings.

QString DatabaseConnection::getQuickRecordingNameTemplate() const
{
    return settings_->getQuickRecordingNameTemplate();
}

int DatabaseConnection::getQuickRecordingSecondsInterval() const
{
    return settings_->getQuickRecordingSecondsInterval();
}

bool DatabaseConnection::isRecordingResumptionOnStartupEnabled() const
{
    return settings_->isRecordingResumptionOnStartupEnabled();
}

bool DatabaseConnection::isAccessControlActive() const
{
    return settings_->isAccessControlActive();
}

bool DatabaseConnection::areSecurityQuestionsActive() const
{
    return settings_->areSecurityQuestionsActive();
}

int DatabaseConnection::getPasswordValidityPeriod() const
{
    return settings_->getPasswordValidityPeriod();
}

int DatabaseConnection::getScreenLockTimeout() const
{
    return settings_->getScreenLockTimeout();
}

SmtpConfiguration DatabaseConnection::getSmtpConfiguration() const
{
    return settings_->getSmtpConfiguration();
}

ReportConfiguration DatabaseConnection::getReportConfiguration() const
{
    return settings_->getReportConfiguration();
}

bool DatabaseConnection::isAlarmRepetitionEnabled() const
{
    return settings_->isAlarmRepetitionEnabled();
}

int DatabaseConnection::getAlarmRepetitionIntervalInSeconds() const
{
    return settings_->getAlarmRepetitionIntervalInSeconds();
}

int DatabaseConnection::getPreAlarmDelayInSeconds() const
{
    return settings_->getPreAlarmDelayInSeconds();
}

BackupScheduleConfiguration DatabaseConnection::getBackupScheduleConfiguration() const
{
    return settings_->getBackupScheduleConfiguration();
}

BackupCleanupSettings DatabaseConnection::getBackupCleanupSettings() const
{
    return settings_->getBackupCleanupSettings();
}

bool DatabaseConnection::setQuickRecordingNameTemplate(const QString& nameTemplate)
{
    return settings_->setQuickRecordingNameTemplate(nameTemplate);
}

bool DatabaseConnection::setQuickRecordingSecondsInterval(int seconds)
{
    return settings_->setQuickRecordingSecondsInterval(seconds);
}

bool DatabaseConnection::setRecordingResumptionOnStartupEnabled(bool enabled)
{
    return settings_->setRecordingResumptionOnStartupEnabled(enabled);
}

bool DatabaseConnection::setAccessControlActive(bool active)
{
    return settings_->setAccessControlActive(active);
}

bool DatabaseConnection::setSecurityQuestionsActive(bool active)
{
    return settings_->setSecurityQuestionsActive(active);
}

bool DatabaseConnection::setPasswordValidityPeriod(int days)
{
    return settings_->setPasswordValidityPeriod(days);
}

bool DatabaseConnection::setScreenLockTimeout(int timeout)
{
    return settings_->setScreenLockTimeout(timeout);
}

bool DatabaseConnection::setSmtpConfiguration(const SmtpConfiguration& configuration)
{
    return settings_->setSmtpConfiguration(configuration);
}

bool DatabaseConnection::setReportConfiguration(const ReportConfiguration& configuration)
{
    return settings_->setReportConfiguration(configuration);
}

bool DatabaseConnection::setAlarmRepetitionEnabled(bool enabled)
{
    return settings_->setAlarmRepetitionEnabled(enabled);
}

bool DatabaseConnection::setAlarmRepetitionIntervalInSeconds(int seconds)
{
    return settings_->setAlarmRepetitionIntervalInSeconds(seconds);
}

bool DatabaseConnection::setPreAlarmDelayInSeconds(int seconds)
{
    return settings_->setPreAlarmDelayInSeconds(seconds);
}

bool DatabaseConnection::setBackupScheduleConfiguration(const BackupScheduleConfiguration& configuration)
{
    return settings_->setBackupScheduleConfiguration(configuration);
}

bool DatabaseConnection::setBackupCleanupSettings(const BackupCleanupSettings& settings)
{
    return settings_->setBackupCleanupSettings(settings);
}

int DatabaseConnection::getAllowedNumberOfFailedLogins() const
{
    return settings_->getAllowedNumberOfFailedLogins();
}

bool DatabaseConnection::setAllowedNumberOfFailedLogins(int count)
{
    return settings_->setAllowedNumberOfFailedLogins(count);
}

QuorinNetworkConfiguration DatabaseConnection::getQuorinNetworkConfiguration() const
{
    return settings_->getQuorinNetworkConfiguration();
}

bool DatabaseConnection::setQuorinNetworkConfiguration(const QuorinNetworkConfiguration& configuration)
{
    return settings_->setQuorinNetworkConfiguration(configuration);
}

int DatabaseConnection::getQuorinNumConnectionAttempts() const
{
    return settings_->getQuorinNumConnectionAttempts();
}

bool DatabaseConnection::setQuorinNumConnectionAttempts(int attempts)
{
    return settings_->setQuorinNumConnectionAttempts(attempts);
}

bool DatabaseConnection::isQuorinConnectionActive() const
{
    return settings_->isQuorinConnectionActive();
}

bool DatabaseConnection::setQuorinConnectionActive(bool active)
{
    return settings_->setQuorinConnectionActive(active);
}

RodovOzeNetworkConfiguration DatabaseConnection::getRodovOzeNetworkConfiguration() const
{
    return settings_->getRodovOzeNetworkConfiguration();
}

bool DatabaseConnection::setRodovOzeNetworkConfiguration(const RodovOzeNetworkConfiguration& configuration)
{
    return settings_->setRodovOzeNetworkConfiguration(configuration);
}

int DatabaseConnection::getRodovOzeNumConnectionAttempts() const
{
    return settings_->getRodovOzeNumConnectionAttempts();
}

bool DatabaseConnection::setRodovOzeNumConnectionAttempts(int attempts)
{
    return settings_->setRodovOzeNumConnectionAttempts(attempts);
}

bool DatabaseConnection::isRodovOzeActive() const
{
    return settings_->isRodovOzeActive();
}

bool DatabaseConnection::setRodovOzeActive(bool active)
{
    return settings_->setRodovOzeActive(active);
}

QStringList DatabaseConnection::getRecipientMailAddresses() const
{
    return settings_->getRecipientMailAddresses();
}

bool DatabaseConnection::isMailAddressInRecipients(const QString& address) const
{
    return settings_->isMailAddressInRecipients(address);
}

bool DatabaseConnection::addMailAddressToRecipients(const QString& address)
{
    return settings_->addMailAddressToRecipients(address);
}

bool DatabaseConnection::deleteMailAddressFromRecipients(const QString& address)
{
    return settings_->deleteMailAddressFromRecipients(address);
}

// Users.

QList<QSharedPointer<UserData>> DatabaseConnection::getAllUserData() const
{
    return user_->getAllUserData();
}

QSharedPointer<UserData> DatabaseConnection::getUserData(const UserId& id) const
{
    return user_->getUserData(id);
}

QSharedPointer<UserData> DatabaseConnection::getUserDataByName(const QString& loginName) const
{
    return user_->getUserDataByName(loginName);
}

QList<SecurityQuestionAnswer> DatabaseConnection::getUserSecurityQuestionAnswers(const UserId& id) const
{
    return user_->getUserSecurityQuestionAnswers(id);
}

QSharedPointer<UserPreferences> DatabaseConnection::getUserPreferences(const UserId& id) const
{
    return user_->getUserPreferences(id);
}

QStringList DatabaseConnection::getAllUserNames() const
{
    return user_->getAllUserNames();
}

QString DatabaseConnection::getUserName(const UserId& id) const
{
    return user_->getUserName(id);
}

QList<ChamberSignal> DatabaseConnection::getVisibleChamberSignals(const UserId& user, const ChamberId& chamber) const
{
    return user_->getVisibleChamberSignals(user, chamber);
}

bool DatabaseConnection::setVisibleChamberSignals(const QList<SignalId>& signalIds, const UserId& user, const ChamberId& chamber)
{
    return user_->setVisibleChamberSignals(signalIds, user, chamber);
}

QVariant DatabaseConnection::getUserPropertyValue(const UserId& id, UserProperty property) const
{
    return user_->getUserPropertyValue(id, property);
}

QVariant DatabaseConnection::getUserPreferencesPropertyValue(const UserId& id, UserPreferencesProperty property) const
{
    return user_->getUserPreferencesPropertyValue(id, property);
}

bool DatabaseConnection::addUser(UserData& user)
{
    return user_->addUser(user);
}

bool DatabaseConnection::setUserSecurityQuestionAnswers(const UserId& id, const QList<SecurityQuestionAnswer>& answers)
{
    return user_->setUserSecurityQuestionAnswers(id, answers);
}

void DatabaseConnection::addUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    user_->addUserPreferences(id, preferences);
}

void DatabaseConnection::updateUser(const UserData& user)
{
    user_->updateUser(user);
}

void DatabaseConnection::updateUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    user_->updateUserPreferences(id, preferences);
}

void DatabaseConnection::setUserPropertyValue(const UserId& id, UserProperty property, const QVariant& value)
{
    user_->setUserPropertyValue(id, property, value);
}

bool DatabaseConnection::deleteUser(const UserId& id)
{
    return user_->deleteUser(id);
}

void DatabaseConnection::showChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    user_->showChamberSignal(user, chamber, signal);
}

void DatabaseConnection::hideChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    user_->hideChamberSignal(user, chamber, signal);
}

QMap<int, QString> DatabaseConnection::getUserRecordingConfig(const UserId& user)
{
    return user_->getUserRecordingConfig(user);
}

bool DatabaseConnection::setUserRecordingConfig(const UserId& user, int recordingId, QString config)
{
    return user_->setUserRecordingConfig(user, recordingId, config);
}

bool DatabaseConnection::addRecording(domain::types::RecordingData& recording)
{
    return recording_->addRecording(recording);
}

QList<QSharedPointer<domain::types::RecordingData>> DatabaseConnection::getAllRecordingData()
{
    return recording_->getAllRecordingData();
}

QSharedPointer<domain::types::RecordingData> DatabaseConnection::getRecordingData(const domain::types::RecordingId& id)
{
    return recording_->getRecordingData(id);
}

domain::types::RecordingId DatabaseConnection::getActiveRecording(const domain::types::ChamberId& id)
{
    return recording_->getActiveRecording(id);
}

QVariant DatabaseConnection::getRecordingProperty(const domain::types::RecordingId& id, domain::types::RecordingProperty property)
{
    return recording_->getRecordingProperty(id, property);
}

bool DatabaseConnection::hasRecordings(const domain::types::ChamberId& id)
{
    return recording_->hasRecordings(id);
}

bool DatabaseConnection::setRecordingProperty(const domain::types::RecordingData& recording, domain::types::RecordingProperty property)
{
    return recording_->setRecordingProperty(recording, property);
}

bool DatabaseConnection::setRecordingProperty(const domain::types::RecordingId& id, domain::types::RecordingProperty property, const QVariant& value)
{
    return recording_->setRecordingProperty(id, property, value);
}

bool DatabaseConnection::updateRecordingProperties(const domain::types::RecordingData& recording)
{
    return recording_->updateRecordingProperties(recording);
}

bool DatabaseConnection::deleteRecording(const domain::types::RecordingId& id)
{
    return recording_->deleteRecording(id);
}

bool DatabaseConnection::archiveRecording(const domain::types::RecordingId& id)
{
    return recording_->archiveRecording(id);
}

bool DatabaseConnection::restoreRecording(const domain::types::RecordingId& id)
{
    return recording_->restoreRecording(id);
}

QList<domain::types::RecordingId> DatabaseConnection::getMetaRecordingSubRecordings(const domain::types::RecordingId& id)
{
    return recording_->getMetaRecordingSubRecordings(id);
}

bool DatabaseConnection::setMetaRecordingSubRecordings(const domain::types::RecordingId& id, const QList<domain::types::RecordingId>& members)
{
    return recording_->setMetaRecordingSubRecordings(id, members);
}

bool DatabaseConnection::deleteMetaRecordingSubRecordings(const domain::types::RecordingId& id)
{
    return recording_->deleteMetaRecordingSubRecordings(id);
}

bool DatabaseConnection::addRecordset(domain::types::Recordset& recordset)
{
    return recordset_->addRecordset(recordset);
}

bool DatabaseConnection::addRecordsetComment(const domain::types::RecordsetComment& comment)
{
    return recordset_->addRecordsetComment(comment);
}

bool DatabaseConnection::deleteRecordsetComment(const domain::types::RecordsetId& id)
{
    return recordset_->deleteRecordsetComment(id);
}

domain::types::Recordset DatabaseConnection::getRecordset(const domain::types::RecordsetId& id)
{
    return recordset_->getRecordset(id);
}

QList<domain::types::Recordset> DatabaseConnection::getLatestNRecordsets(const domain::types::RecordingId& id, int n, const QDateTime& before)
{
    return recordset_->getLatestNRecordsets(id, n, before);
}

QList<domain::types::Recordset> DatabaseConnection::getNRecordsets(const domain::types::RecordingId& id, int n, const domain::types::RecordsetId& before)
{
    return recordset_->getNRecordsets(id, n, before);
}

QList<domain::types::Recordset> DatabaseConnection::getRecordsets(const domain::types::RecordingId& id, const domain::types::TimeSpan& span, long long maxCount)
{
    return recordset_->getRecordsets(id, span, maxCount);
}

QList<domain::types::Recordset> DatabaseConnection::getRecordsets(const domain::types::RecordingId& id, long long start, long long count, long long maxCount)
{
    return recordset_->getRecordsets(id, start, count, maxCount);
}

QList<domain::types::Recordset> DatabaseConnection::getRecordsetsWithImagePath(const domain::types::RecordingId& id, const domain::types::TimeSpan& span, long long maxCount)
{
    return recordset_->getRecordsetsWithImagePath(id, span, maxCount);
}

domain::types::RecordsetComment DatabaseConnection::getRecordsetComment(const domain::types::RecordsetId& id)
{
    return recordset_->getRecordsetComment(id);
}

bool DatabaseConnection::deleteRecordset(const domain::types::RecordsetId& id)
{
    return recordset_->deleteRecordset(id);
}

bool DatabaseConnection::deleteAllRecordsets(const domain::types::RecordingId& id)
{
    return recordset_->deleteAllRecordsets(id);
}

bool DatabaseConnection::matchSignalRecordsetColumn(const domain::types::RecordingId& id, const QList<domain::types::SignalId>& signalIds)
{
    return recordset_->matchSignalRecordsetColumn(id, signalIds);
}

QMap<int, domain::types::ChamberSignal> DatabaseConnection::getRecordingSignals(const domain::types::RecordingId& id)
{
    return recordset_->getRecordingSignals(id);
}

bool DatabaseConnection::addRecordsToQuery(QList<domain::types::Recordset>& recordsets)
{
    return recordset_->addRecordsToQuery(recordsets);
}

long long DatabaseConnection::getRecordsetLenght(const domain::types::RecordingId& id)
{
    return recordset_->getRecordsetLenght(id);
}

QMap<domain::types::RecordingId, QMap<int, domain::types::ChamberSignal>> DatabaseConnection::getAllRecordingSignals()
{
    return recordset_->getAllRecordingSignals();
}

void DatabaseConnection::forgetRecording(const domain::types::RecordingId& id)
{
    recordset_->forgetRecording(id);
}

} // namespace quorin::base::connection::databaseconnection
