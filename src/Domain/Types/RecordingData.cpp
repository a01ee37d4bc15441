/*
 * Implements RecordingData's packed report word and its change detection. reportFlags_ holds three
 * fields in one unsigned int: they are read by masking and shifting, and written through
 * withField. diff returns the fields that differ from another recording as Property values ORed
 * together, and equality builds on it.
 */
#include "Domain/Types/RecordingData.h"

namespace quorin::domain::types {

namespace {

// Layout of reportFlags_: bit 0 is the automated report flag, bits 1 to 2 the interval (0 to 3)
// and bits 3 to 6 the file format (0 to 15).
constexpr unsigned int automatedReportBit = 0x1u;
constexpr int intervalShift = 1;
constexpr unsigned int intervalMask = 0x3u << intervalShift;
constexpr int fileFormatShift = 3;
constexpr unsigned int fileFormatMask = 0xFu << fileFormatShift;

// Clears the field, then ORs in the shifted value cut to the field by the mask, so a value too
// large cannot reach the neighbouring fields. Example: with word 0x1 and WEEKLY (1) for the
// interval, (0x1 & ~0x6) | ((1 << 1) & 0x6) gives 0x3.
unsigned int withField(unsigned int word, unsigned int mask, int shift, unsigned int value)
{
    return (word & ~mask) | ((value << shift) & mask);
}

} // namespace

RecordingData::RecordingData(const RecordingId& id, const QString& name, const ChamberId& chamberId,
                             const UserId& userId, int intervalInSeconds, const QDateTime& startTime,
                             const QDateTime& endTime, bool active, bool archived, const QString& additionalInfo,
                             const QString& freeText, unsigned int reportFlags,
                             const QMap<int, ChamberSignal>& recordedSignals,
                             const QList<RecordingId>& memberRecordings, bool startAllowed,
                             long long numberOfRecordsets)
    : id_(id), name_(name), chamberId_(chamberId), userId_(userId), intervalInSeconds_(intervalInSeconds),
      startTime_(startTime), endTime_(endTime), active_(active), archived_(archived),
      additionalInfo_(additionalInfo), freeText_(freeText), reportFlags_(reportFlags),
      recordedSignals_(recordedSignals), memberRecordings_(memberRecordings), startAllowed_(startAllowed),
      numberOfRecordsets_(numberOfRecordsets)
{
}

bool RecordingData::isAutomatedReport() const
{
    return (reportFlags_ & automatedReportBit) != 0;
}

ReportInterval::Interval RecordingData::getReportInterval() const
{
    // Only 0 to 3 can come out of the two bits.
    return static_cast<ReportInterval::Interval>((reportFlags_ & intervalMask) >> intervalShift);
}

FileFormat RecordingData::getFileFormat() const
{
    // For example, PDF (1) is stored as 0x8 and read back as 1.
    return static_cast<FileFormat>((reportFlags_ & fileFormatMask) >> fileFormatShift);
}

void RecordingData::setAutomatedReport(bool enabled)
{
    reportFlags_ = withField(reportFlags_, automatedReportBit, 0, enabled ? 1u : 0u);
}

void RecordingData::setReportInterval(ReportInterval::Interval interval)
{
    // The value is cast to unsigned and then cut to two bits by withField's mask.
    reportFlags_ = withField(reportFlags_, intervalMask, intervalShift, static_cast<unsigned int>(interval));
}

void RecordingData::setFileFormat(FileFormat fileFormat)
{
    // For example, XLSX (3) sets bits 3 and 4, that is 0x18, and leaves the other fields
    // unchanged.
    reportFlags_ = withField(reportFlags_, fileFormatMask, fileFormatShift, static_cast<unsigned int>(fileFormat));
}

unsigned int RecordingData::diff(const RecordingData& other) const
{
    // Compares each field with the one in other, pairing the result with that field's Property.
    // numberOfRecordsets_ is not in the list, so diff ignores it.
    const QList<QPair<bool, Property>> comparisons = {
        {id_ != other.id_, ID},
        {name_ != other.name_, NAME},
        {chamberId_ != other.chamberId_, CHAMBER},
        {userId_ != other.userId_, USER},
        {intervalInSeconds_ != other.intervalInSeconds_, INTERVAL},
        {startTime_ != other.startTime_, START_TIME},
        {endTime_ != other.endTime_, END_TIME},
        {active_ != other.active_, ACTIVE},
        {additionalInfo_ != other.additionalInfo_, ADDITIONAL_INFO},
        {freeText_ != other.freeText_, FREE_TEXT},
        {archived_ != other.archived_, ARCHIVED},
        {reportFlags_ != other.reportFlags_, REPORT_FLAGS},
        {recordedSignals_ != other.recordedSignals_, RECORDED_SIGNALS},
        {memberRecordings_ != other.memberRecordings_, MEMBER_RECORDINGS},
        {startAllowed_ != other.startAllowed_, START_ALLOWED},
    };
    unsigned int differences = 0;
    for (const auto& comparison : comparisons) {
        // ORs in the Property of every differing field. A result of 0 means all listed fields
        // match.
        if (comparison.first)
            differences |= comparison.second;
    }
    return differences;
}

bool operator==(const RecordingData& lhs, const RecordingData& rhs)
{
    // Adds the recordset count, which diff leaves out, so equal recordings also agree on
    // numberOfRecordsets_.
    return lhs.diff(rhs) == 0 && lhs.numberOfRecordsets_ == rhs.numberOfRecordsets_;
}

} // namespace quorin::domain::types
