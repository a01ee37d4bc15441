#pragma once

// The CREATE TABLE texts of the current schema: the one place from which the converter, the
// facade's creator and the sample generator take them, so that a database the layer creates is
// the same as one the converter writes.

#include <QString>

namespace quorin::base::connection::databaseconnection {

class TableTexts
{
public:
    // The tables whose layout changed in the schema's history; the converter gives these texts to
    // every older version.
    static const QString& chamber();
    static const QString& globalSettings();
    static const QString& recording();
    static const QString& recordSet();
    static const QString& program();
    static const QString& applicationAlarm();
    static const QString& applicationUser();
    static const QString& chamberHasSubscribedSignal();

    // The tables the conversion run adds to the versions that lack them.
    static const QString& userRecordingConfig();
    // The run's text for versions up to 12: the foreign key without the cascade of the current text.
    static const QString& chamberHasSubscribedSignalUpToVersion12();
    static const QString& mailRecipient();
    static const QString& chamberHasSignalDelay();
    static const QString& userHasSecurityQuestion();
    static const QString& databaseVersionInfo();

    // The tables whose layout the schema history leaves alone, and those only the application
    // writes.
    static const QString& room();
    static const QString& roomChamberPosition();
    static const QString& logEntry();
    static const QString& metaRecordingHasRecording();
    static const QString& recordSetComment();
    static const QString& toleranceRange();
    static const QString& userHasChamberSignalVisibilityPreference();
    static const QString& userPreferences();
    static const QString& alarmHasSignal();
    static const QString& camera();
    static const QString& chamberHasCustomSignalName();
    static const QString& recordingHasSignalColumn();
    static const QString& programSection();
    static const QString& programSetpoint();
    static const QString& programStep();
    static const QString& programStepRepetition();

    // Indexes: the converter writes them and the database layer adds them to files of any origin
    // that lack them; an index changes nothing that an older reader sees. The system log is read
    // by time and by user; record sets by recording, in record-time order.
    static const QString& logEntryCreationTimeIndex();
    static const QString& logEntryUserIndex();
    static const QString& recordSetRecordingTimeIndex();
};

} // namespace quorin::base::connection::databaseconnection
