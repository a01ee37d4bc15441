/*
 * RecordingData holds the stored fields of one recording as plain values with getters and setters.
 * A recording counts as valid when its id is not 0 and as a meta recording when its member list is
 * not empty. The report settings have no fields of their own: the report helpers read and write
 * bits of reportFlags_, and the four is*Report and set*Report shorthands go through
 * getReportInterval and setReportInterval. diff() names the differing fields as a combination of
 * Property bits.
 */
#pragma once

#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/RecordEnumerations.h"
#include "Domain/Types/RecordingId.h"
#include "Domain/Types/UserId.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// One recording of a chamber, or a meta recording that groups other recordings.
class RecordingData
{
public:
    // One bit per field, as the recording table's property selector numbers them; diff() answers
    // with a set of these.
    enum Property : unsigned int {
        // Each value is a distinct power of two, so a diff() result can name several fields at
        // once; for example NAME | ACTIVE = 2 + 128 = 130 means the name and the active state
        // differ.
        ID = 1,
        NAME = 2,
        CHAMBER = 4,
        USER = 8,
        INTERVAL = 16,
        START_TIME = 32,
        END_TIME = 64,
        ACTIVE = 128,
        ADDITIONAL_INFO = 256,
        FREE_TEXT = 512,
        ARCHIVED = 1024,
        REPORT_FLAGS = 2048,
        RECORDED_SIGNALS = 4096,
        MEMBER_RECORDINGS = 8192,
        START_ALLOWED = 16384,
    };

    // A default-built recording has interval -1, no report flags, no signals and no members, so it
    // is not a meta recording.
    RecordingData() = default;
    // Arguments are in field order, ending with the number of record sets.
    RecordingData(const RecordingId& id, const QString& name, const ChamberId& chamberId, const UserId& userId,
                  int intervalInSeconds, const QDateTime& startTime, const QDateTime& endTime, bool active,
                  bool archived, const QString& additionalInfo, const QString& freeText, unsigned int reportFlags,
                  const QMap<int, ChamberSignal>& recordedSignals, const QList<RecordingId>& memberRecordings,
                  bool startAllowed, long long numberOfRecordsets);

    RecordingId getId() const { return id_; }
    QString getName() const { return name_; }
    ChamberId getChamberId() const { return chamberId_; }
    UserId getUserId() const { return userId_; }
    int getIntervalInSeconds() const { return intervalInSeconds_; }
    QDateTime getStartTime() const { return startTime_; }
    QDateTime getEndTime() const { return endTime_; }
    bool isActive() const { return active_; }
    bool isArchived() const { return archived_; }
    QString getAdditionalInfo() const { return additionalInfo_; }
    QString getFreeText() const { return freeText_; }
    unsigned int getReportFlags() const { return reportFlags_; }
    // Returns the map by value; QMap is implicitly shared, so the copy is cheap until one side is
    // modified.
    QMap<int, ChamberSignal> getRecordedSignals() const { return recordedSignals_; }
    QList<RecordingId> getMemberRecordings() const { return memberRecordings_; }
    bool isStartAllowed() const { return startAllowed_; }
    long long getNumberOfRecordsets() const { return numberOfRecordsets_; }

    void setId(const RecordingId& id) { id_ = id; }
    void setName(const QString& name) { name_ = name; }
    void setChamberId(const ChamberId& chamberId) { chamberId_ = chamberId; }
    void setUserId(const UserId& userId) { userId_ = userId; }
    void setIntervalInSeconds(int seconds) { intervalInSeconds_ = seconds; }
    void setStartTime(const QDateTime& startTime) { startTime_ = startTime; }
    void setEndTime(const QDateTime& endTime) { endTime_ = endTime; }
    void setActive(bool active) { active_ = active; }
    void setArchived(bool archived) { archived_ = archived; }
    void setAdditionalInfo(const QString& additionalInfo) { additionalInfo_ = additionalInfo; }
    void setFreeText(const QString& freeText) { freeText_ = freeText; }
    void setReportFlags(unsigned int reportFlags) { reportFlags_ = reportFlags; }
    void setRecordedSignals(const QMap<int, ChamberSignal>& recordedSignals) { recordedSignals_ = recordedSignals; }
    void setMemberRecordings(const QList<RecordingId>& memberRecordings) { memberRecordings_ = memberRecordings; }
    void setStartAllowed(bool startAllowed) { startAllowed_ = startAllowed; }
    void setNumberOfRecordsets(long long numberOfRecordsets) { numberOfRecordsets_ = numberOfRecordsets; }

    // The report flag word: bit 0 automated report, bits 1-2 interval, bits 3-6 file format.
    bool isAutomatedReport() const;
    // Reads bits 1-2 of reportFlags_.
    ReportInterval::Interval getReportInterval() const;
    FileFormat getFileFormat() const;
    // Each of these four compares the one interval value, so at most one of them can be true at a
    // time.
    bool isDailyReport() const { return getReportInterval() == ReportInterval::DAILY; }
    bool isWeeklyReport() const { return getReportInterval() == ReportInterval::WEEKLY; }
    bool isMonthlyReport() const { return getReportInterval() == ReportInterval::MONTHLY; }
    bool isCreateReportOnStop() const { return getReportInterval() == ReportInterval::ON_STOP; }
    void setAutomatedReport(bool enabled);
    // Rewrites only the interval bits of reportFlags_; the four setters below are shorthands for
    // it.
    void setReportInterval(ReportInterval::Interval interval);
    void setDailyReport() { setReportInterval(ReportInterval::DAILY); }
    void setWeeklyReport() { setReportInterval(ReportInterval::WEEKLY); }
    void setMonthlyReport() { setReportInterval(ReportInterval::MONTHLY); }
    void setCreateReportOnStop() { setReportInterval(ReportInterval::ON_STOP); }
    void setFileFormat(FileFormat fileFormat);

    // An id of 0 marks no recording, so any record with that id reports itself invalid.
    bool isValid() const { return id_.getId() != 0; }
    // Only the member list decides this; the chamber, signals and other fields play no part.
    bool isMetaRecording() const { return !memberRecordings_.isEmpty(); }

    // The Property bits of the fields that differ; the number of record sets is not compared.
    unsigned int diff(const RecordingData& other) const;

    friend bool operator==(const RecordingData& lhs, const RecordingData& rhs);
    friend bool operator!=(const RecordingData& lhs, const RecordingData& rhs) { return !(lhs == rhs); }

private:
    RecordingId id_;
    QString name_;
    ChamberId chamberId_;
    UserId userId_;
    int intervalInSeconds_ = -1;
    QDateTime startTime_;
    QDateTime endTime_;
    bool active_ = false;
    bool archived_ = false;
    QString additionalInfo_;
    QString freeText_;
    // Set the single bits through the report helpers rather than through setReportFlags, so that
    // the other bits of the word are kept.
    unsigned int reportFlags_ = 0;
    QMap<int, ChamberSignal> recordedSignals_;
    // A non-empty list makes this a meta recording.
    QList<RecordingId> memberRecordings_;
    bool startAllowed_ = false;
    // Stored alongside the fields but left out of diff().
    long long numberOfRecordsets_ = 0;
};

} // namespace quorin::domain::types

// Lets a RecordingData be held in a QVariant; this relies on the default constructor and on
// copying.
Q_DECLARE_METATYPE(quorin::domain::types::RecordingData)
