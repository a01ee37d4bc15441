/*
 * Fills and reshapes RecordsetRows. Each appended result row is split into parallel typed vectors
 * (ids, UTC millisecond times, flags, alarms, paths, modes) plus one flat float array holding
 * valueCount values per row, and comments are kept in a hash keyed by record-set id. While rows
 * are appended, the code notes whether they still arrive in (time, id) order. sortByTime()
 * reorders only when they do not, using RecordingTimeline's order so that both classes agree.
 * Times are read by a quick parser for the driver's fixed UTC text, falling back to QVariant's
 * date conversion.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetRows.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordingTimeline.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace quorin::base::connection::databaseconnection {

using domain::types::RecordsetComment;
using domain::types::RecordsetId;
using domain::types::UserId;
using sqlhelper::isSqlValueValid;
using sqlhelper::readIntSqlValue;

namespace {

// Positions of the fixed columns in a read row.
enum FixedColumn : int {
    // These ten positions must match both the query's column order and fixedColumnCount; the value
    // columns follow them.
    ID,
    RECORDING_ID,
    RECORD_TIME,
    IS_RETRIEVED,
    ALARM_TYPE,
    CAMERA_IMAGE_PATH,
    CHAMBER_MODE,
    COMMENT_CREATION_TIME,
    COMMENT_USER_ID,
    COMMENT_TEXT,
};

int digits(const QChar* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        // Any non-digit makes the whole field -1: "07" gives 7, "0a" gives -1, which the caller
        // rejects.
        const int digit = text[i].unicode() - '0';
        if (digit < 0 || digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// The form the driver writes a UTC time in ("2026-03-01T10:15:00.250Z"), read without the
// general parser: it is read once for every row of a recording.
qint64 parseUtcIsoWithMs(const QString& text)
{
    // Any other length or separator falls back to the general parser in parseTime().
    if (text.size() != 24 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char('T') || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':')
        || text.at(19) != QLatin1Char('.') || text.at(23) != QLatin1Char('Z'))
        return RecordsetRows::nullTime;
    const QChar* c = text.constData();
    const int year = digits(c, 4), month = digits(c + 5, 2), day = digits(c + 8, 2);
    const int hour = digits(c + 11, 2), minute = digits(c + 14, 2), second = digits(c + 17, 2);
    const int ms = digits(c + 20, 3);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59 || ms < 0)
        return RecordsetRows::nullTime;
    // The day count is taken from the epoch's Julian day, so dates before 1970 come out negative.
    const qint64 days = QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // The field checks above allow day 31 in every month; QDate rejects dates such as February 30.
    if (!QDate(year, month, day).isValid())
        return RecordsetRows::nullTime;
    // "1970-01-02T00:00:01.250Z": days 1, so ((24 + 0) * 60 + 0) * 60000 = 86,400,000, plus 1000
    // and 250, gives 86,401,250.
    return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + ms;
}

// A value is a number only when SQLite stores it as one (INTEGER or REAL), which the driver hands
// over as a number; the FLOAT columns have already stored every text that reads as a number as
// one, so text, blobs and NULL are missing values, never 0. Millions of values pass here.
float valueOrNaN(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Double:
        // Double and LongLong, the two forms SQLite numbers take, are read straight from the
        // variant's storage.
        return static_cast<float>(*static_cast<const double*>(value.constData()));
    case QMetaType::LongLong:
        return static_cast<float>(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toFloat();
    default:
        return std::numeric_limits<float>::quiet_NaN();
    }
}

// A row's cells, the same way from a list of variants and from a running result.
const QVariant& cell(const QList<QVariant>& row, int column)
{
    // A reference into the list; the ResultRow overload below must return a value, and append()
    // keeps either through decltype(auto).
    return row.at(column);
}

QVariant cell(const ResultRow& row, int column)
{
    return row.value(column);
}

float valueCell(const QList<QVariant>& row, int column)
{
    return valueOrNaN(row.at(column));
}

float valueCell(const ResultRow& row, int column)
{
    float number = 0;
    // The float is read without a variant when the result can give one; otherwise the value goes
    // through the same check as a list cell.
    return row.floatValue(column, number) ? number : valueOrNaN(row.value(column));
}

} // namespace

qint64 RecordsetRows::parseTime(const QVariant& value)
{
    // A missing or NULL time becomes nullTime, which sorts before every real time.
    if (!isSqlValueValid(value))
        return nullTime;
    if (value.type() == QVariant::String) {
        const qint64 fast = parseUtcIsoWithMs(value.toString());
        if (fast != nullTime)
            return fast;
    }
    // Any other stored form is read as the rest of the layer reads it.
    const QDateTime time = value.toDateTime();
    // A value that converts to no valid date and time also becomes nullTime.
    return time.isValid() ? time.toMSecsSinceEpoch() : nullTime;
}

bool RecordsetRows::appendRow(const QList<QVariant>& row)
{
    return append(row, row.size());
}

bool RecordsetRows::appendRow(const ResultRow& row)
{
    return append(row, row.columnCount());
}

template <typename Row> bool RecordsetRows::append(const Row& row, int width)
{
    // With 48 value columns a row must have exactly 58 cells; any other width adds nothing.
    if (width != fixedColumnCount + valueCount_)
        return false;
    // A reference into a list of variants, a value read from a running result.
    decltype(auto) idCell = cell(row, ID);
    decltype(auto) timeCell = cell(row, RECORD_TIME);
    decltype(auto) creationCell = cell(row, COMMENT_CREATION_TIME);
    decltype(auto) userCell = cell(row, COMMENT_USER_ID);
    decltype(auto) textCell = cell(row, COMMENT_TEXT);
    const qint64 id = idCell.toLongLong();
    const qint64 time = parseTime(timeCell);
    // Compared with the last row appended; once one row comes before its predecessor, the flag
    // stays false until sortByTime().
    if (!times_.isEmpty() && RecordingTimeline::comesBefore(time, id, times_.constLast(), ids_.constLast()))
        timeOrdered_ = false;
    // The order check above used the converted id, but a missing id is stored as -1.
    ids_.append(isSqlValueValid(idCell) ? id : -1);
    times_.append(time);
    retrieved_.append(sqlhelper::readBoolSqlValue(cell(row, IS_RETRIEVED), false) ? 1 : 0);
    alarms_.append(readIntSqlValue(cell(row, ALARM_TYPE), 0));
    imagePaths_.append(sqlhelper::readStringSqlValue(cell(row, CAMERA_IMAGE_PATH), QString()));
    modes_.append(readIntSqlValue(cell(row, CHAMBER_MODE), 0));
    // A comment is kept when any of its three cells holds a value; a second row with the same id
    // replaces the first one's comment.
    if (isSqlValueValid(creationCell) || isSqlValueValid(userCell)
        || isSqlValueValid(textCell)) {
        comments_.insert(id, RecordsetComment(sqlhelper::readDateTimeSqlValue(creationCell, {})
                                                  .toLocalTime(),
                                              UserId(sqlhelper::readUIntSqlValue(userCell, 0)),
                                              RecordsetId(id),
                                              sqlhelper::readStringSqlValue(textCell, QString())));
    }
    // Row r's values occupy values_[r * valueCount, (r + 1) * valueCount), which getValues()
    // relies on.
    const int first = values_.size();
    values_.resize(first + valueCount_);
    float* const values = values_.data() + first;
    for (int i = 0; i < valueCount_; ++i)
        values[i] = valueCell(row, fixedColumnCount + i);
    return true;
}

void RecordsetRows::sortByTime()
{
    if (timeOrdered_)
        return;
    // timeOrder gives the old position of each row in its new place.
    reorder(RecordingTimeline::timeOrder(times_, ids_));
    timeOrdered_ = true;
}

void RecordsetRows::reorder(const QVector<int>& order)
{
    RecordsetRows sorted(recordingId_, valueCount_);
    // Comments are keyed by id, not by position, so they move over unchanged.
    sorted.comments_ = comments_;
    sorted.ids_.reserve(order.size());
    sorted.values_.reserve(values_.size());
    // `order` is expected to name every row exactly once; a row it leaves out is dropped.
    for (const int row : order) {
        sorted.ids_.append(ids_.at(row));
        sorted.times_.append(times_.at(row));
        sorted.retrieved_.append(retrieved_.at(row));
        sorted.alarms_.append(alarms_.at(row));
        sorted.imagePaths_.append(imagePaths_.at(row));
        sorted.modes_.append(modes_.at(row));
        const float* values = getValues(row);
        for (int i = 0; i < valueCount_; ++i)
            sorted.values_.append(values[i]);
    }
    *this = std::move(sorted);
}

RecordsetRows RecordsetRows::slice(int first, int count) const
{
    RecordsetRows part(recordingId_, valueCount_);
    // The range is clamped to the rows held: first -3 with count 5 gives rows 0 and 1, and a first
    // at or past size() gives no rows.
    const int end = std::min(size(), first + count);
    for (int row = std::max(0, first); row < end; ++row) {
        part.ids_.append(ids_.at(row));
        part.times_.append(times_.at(row));
        part.retrieved_.append(retrieved_.at(row));
        part.alarms_.append(alarms_.at(row));
        part.imagePaths_.append(imagePaths_.at(row));
        part.modes_.append(modes_.at(row));
        const float* values = getValues(row);
        for (int i = 0; i < valueCount_; ++i)
            part.values_.append(values[i]);
        // Only the comments of the rows taken are copied.
        if (comments_.contains(ids_.at(row)))
            part.comments_.insert(ids_.at(row), comments_.value(ids_.at(row)));
    }
    return part;
}

QVector<int> RecordsetRows::rowsWithin(qint64 startMs, qint64 endMs) const
{
    // Delegated, so a span picks the same rows here as RecordingTimeline does for the same times.
    return RecordingTimeline::rowsWithin(times_, startMs, endMs);
}

} // namespace quorin::base::connection::databaseconnection
