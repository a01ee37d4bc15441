#pragma once

// Every record set of a recording as CSV (RFC 4180, UTF-8): the record time in UTC, one column
// per signal, the alarm and the comment. Read through the facade a page at a time, so that the
// export holds one page of record sets, whatever the recording's length.

#include "RecordingSignals.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QIODevice>

#include <functional>

class RecordingCsvExport
{
public:
    // Record sets per read.
    static constexpr int pageSize = 2000;

    explicit RecordingCsvExport(quorin::base::connection::databaseconnection::DatabaseConnection& facade);

    // Called after every page with the record sets written so far and the recording's length.
    void setProgress(const std::function<void(qint64 written, qint64 total)>& progress) { progress_ = progress; }

    // Writes the header line and every record set; false with `problem` set when the recording
    // is unknown, a page could not be read, fewer record sets arrived than the recording holds, or
    // the device refused a write.
    bool write(const quorin::domain::types::RecordingId& recording, QIODevice& device, QString& problem);
    qint64 writtenRecordsets() const { return written_; }

    // A field as RFC 4180 wants it: quoted when it holds a comma, a quote or a line break.
    static QByteArray field(const QString& text);
    // The shortest text that reads back as the same float.
    static void appendValue(QByteArray& line, float value);

private:
    void appendRecordset(QByteArray& lines, const quorin::domain::types::Recordset& recordset);

    quorin::base::connection::databaseconnection::DatabaseConnection& facade_;
    std::function<void(qint64, qint64)> progress_;
    RecordingSignals signals_;
    QVector<float> values_;
    QVector<bool> present_;
    qint64 written_ = 0;
};
