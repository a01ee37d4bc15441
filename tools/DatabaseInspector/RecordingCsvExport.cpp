/*
 * Writes one recording as CSV to any QIODevice. The output is a header with the record time, one
 * column per recorded signal, and alarm and comment columns, followed by one line per record set
 * read from the database in pages. write() drives the run and compares the rows written with the
 * total count, so a short read is reported instead of leaving a silently truncated file.
 * appendRecordset() formats each line into value buffers reused across record sets. The optional
 * progress callback is called after each page with the rows written so far and the total.
 */
#include "RecordingCsvExport.h"

#include <charconv>

using quorin::base::connection::databaseconnection::DatabaseConnection;
using namespace quorin::domain::types;

namespace {

const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// An alarm outside the listed cases still appears in the file, written as its number.
QString alarmText(RecordsetAlarm::Alarm alarm)
{
    switch (alarm) {
    case RecordsetAlarm::NO_ALARM: return QString();
    case RecordsetAlarm::TOLERANCE_VIOLATION: return QStringLiteral("tolerance violation");
    case RecordsetAlarm::COLLECTIVE_ALARM: return QStringLiteral("collective alarm");
    case RecordsetAlarm::CONNECTION_ALARM: return QStringLiteral("connection alarm");
    }
    return QString::number(static_cast<int>(alarm));
}

// ISO 8601 in UTC; milliseconds only where the record time has them.
QByteArray timeText(const QDateTime& time)
{
    if (!time.isValid())
        return QByteArray();
    const QDateTime utc = time.toUTC();
    return utc.toString(utc.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs).toLatin1();
}

bool writeAll(QIODevice& device, const QByteArray& bytes, QString& problem)
{
    // A partial write counts as a failure, the same as an error.
    if (device.write(bytes) == bytes.size())
        return true;
    problem = QStringLiteral("writing the CSV failed: %1").arg(device.errorString());
    return false;
}

} // namespace

RecordingCsvExport::RecordingCsvExport(DatabaseConnection& facade) : facade_(facade)
{
}

QByteArray RecordingCsvExport::field(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Quotes only when needed: a field containing a comma, quote or line break is wrapped in
    // quotes with its inner quotes doubled, so a"b becomes "a""b".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace('"', QByteArrayLiteral("\"\""));
    return '"' + bytes + '"';
}

void RecordingCsvExport::appendValue(QByteArray& line, float value)
{
    char text[32];
    // to_chars gives the shortest text that reads back as the same float, independent of locale,
    // so 0.1f is written as 0.1.
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    line.append(text, static_cast<int>(result.ptr - text));
}

bool RecordingCsvExport::write(const RecordingId& recording, QIODevice& device, QString& problem)
{
    // Reset first, so that the count reads zero even when the recording is missing.
    written_ = 0;
    const QSharedPointer<RecordingData> data = facade_.getRecordingData(recording);
    if (data.isNull()) {
        problem = QStringLiteral("there is no recording %1").arg(recording.getId());
        return false;
    }
    // Signal names as the recording shows them, with the chamber's own names.
    signals_ = RecordingSignals(data->getRecordedSignals());
    const qint64 total = facade_.getRecordsetLenght(recording);

    QByteArray lines = field(QStringLiteral("Record time (UTC)"));
    for (int i = 0; i < signals_.count(); ++i)
        lines += ',' + field(signals_.heading(i));
    lines += ',' + field(QStringLiteral("Alarm")) + ',' + field(QStringLiteral("Comment")) + lineEnd;
    if (!writeAll(device, lines, problem))
        return false;

    while (written_ < total) {
        // Each page starts at the number of rows already written, so each request continues where
        // the previous one stopped.
        const QList<Recordset> page = facade_.getRecordsets(recording, written_, pageSize, -1);
        if (page.isEmpty())
            break;
        lines.clear();
        for (const Recordset& recordset : page)
            appendRecordset(lines, recordset);
        if (!writeAll(device, lines, problem))
            return false;
        written_ += page.size();
        if (progress_)
            progress_(written_, total);
    }
    // An empty page before the end is a read that failed, not the end of the recording.
    if (written_ != total) {
        problem = QStringLiteral("recording %1 holds %2 record sets, but %3 could be read")
                      .arg(recording.getId())
                      .arg(total)
                      .arg(written_);
        return false;
    }
    return true;
}

void RecordingCsvExport::appendRecordset(QByteArray& lines, const Recordset& recordset)
{
    lines += timeText(recordset.getRecordTime());
    signals_.valuesOf(recordset, values_, present_);
    for (int i = 0; i < values_.size(); ++i) {
        lines += ',';
        // A missing value leaves an empty field, which keeps the column count the same on every
        // line.
        if (present_.at(i))
            appendValue(lines, values_.at(i));
    }
    lines += ',' + field(alarmText(recordset.getAlarm()));
    lines += ',' + field(recordset.getComment().getText());
    lines += lineEnd;
}
