#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace quorin::base::connection::databaseconnection {

namespace {

// The digits at `position` of the stored form, or -1 when one of them is not a digit.
int number(const QChar* text, int position, int length)
{
    int value = 0;
    for (int i = position; i < position + length; ++i) {
        const int digit = text[i].unicode() - '0';
        if (digit < 0 || digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" for UTC or without a zone for local time, the forms the
// driver writes; an invalid time for anything else.
QDateTime parseByPosition(const QString& text)
{
    const bool utc = text.size() == 24 && text.at(23) == QLatin1Char('Z');
    if ((text.size() != 23 && !utc) || text.at(10) != QLatin1Char('T') || text.at(19) != QLatin1Char('.'))
        return {};
    const QChar* c = text.constData();
    const QDate date(number(c, 0, 4), number(c, 5, 2), number(c, 8, 2));
    const QTime time(number(c, 11, 2), number(c, 14, 2), number(c, 17, 2), number(c, 20, 3));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, utc ? Qt::UTC : Qt::LocalTime);
}

// The system zone's offsets from 1970 to 2038, listed once: asking the zone for one value builds
// its whole description of that moment (names, abbreviations) every time. The zone's list of
// changes is checked against its answer for single instants, at each change and weekly between,
// and used only as far as the two agree: where the list is built from the zone's rule rather than
// its table (always after 2037), it can lack a summer.
class ZoneOffsets
{
public:
    explicit ZoneOffsets(const QTimeZone& zone)
    {
        if (!zone.isValid())
            return;
        const QDateTime from(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2038, 1, 1), QTime(0, 0), Qt::UTC);
        from_ = from.toMSecsSinceEpoch();
        to_ = from_;
        initial_ = zone.offsetFromUtc(from);
        qint64 start = from_;
        int offset = initial_;
        for (const QTimeZone::OffsetData& transition : zone.transitions(from, to)) {
            const qint64 at = transition.atUtc.toMSecsSinceEpoch();
            if (!transition.atUtc.isValid() || at < start || !holds(zone, start, at, offset))
                return;
            if (at == start)
                continue;
            starts_.push_back(at);
            offsets_.push_back(transition.offsetFromUtc);
            to_ = at;
            start = at;
            offset = transition.offsetFromUtc;
        }
        if (holds(zone, start, to.toMSecsSinceEpoch(), offset))
            to_ = to.toMSecsSinceEpoch();
    }

    // Nothing for an instant outside the listed years.
    std::optional<int> at(qint64 msecs) const
    {
        if (msecs < from_ || msecs >= to_)
            return std::nullopt;
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), msecs);
        return next == starts_.begin() ? initial_ : offsets_[std::size_t(next - starts_.begin()) - 1];
    }

private:
    // Whether the zone gives `offset` from `start` up to `end`, checked weekly and at the end.
    static bool holds(const QTimeZone& zone, qint64 start, qint64 end, int offset)
    {
        constexpr qint64 week = 7 * 24 * 3600 * qint64(1000);
        const auto offsetAt = [&zone](qint64 msecs) {
            return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
        };
        for (qint64 msecs = start; msecs < end; msecs += week) {
            if (offsetAt(msecs) != offset)
                return false;
        }
        return end <= start || offsetAt(end - 1) == offset;
    }

    qint64 from_ = 0;
    qint64 to_ = 0;
    int initial_ = 0;
    std::vector<qint64> starts_;
    std::vector<int> offsets_;
};

} // namespace

QVariant StoredTime::toStored(const QDateTime& time)
{
    if (!time.isValid())
        return QVariant(QVariant::DateTime);
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime StoredTime::parse(const QVariant& value)
{
    if (!sqlhelper::isSqlValueValid(value))
        return {};
    if (value.userType() == QMetaType::QString) {
        const QDateTime time = parseByPosition(value.toString());
        if (time.isValid())
            return time;
    }
    return value.toDateTime();
}

QDateTime StoredTime::fromStored(const QVariant& value)
{
    QDateTime time = parse(value);
    if (!time.isValid())
        return time;
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time.toLocalTime();
}

QString StoredTime::comparable(const QString& column)
{
    return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', %1)").arg(column);
}

QVariant StoredTime::toComparable(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// A day covers every zone offset a stored form may carry and the forms whose text sorts apart from
// the same time with "T" and "Z".
QVariant StoredTime::toWidenedStored(const QDateTime& time, Side side)
{
    return toStored(time.addDays(side == Side::START ? -1 : 1));
}

// The zone is looked up once per process: reading the zone data costs more than a whole day of the
// log, and a change of the computer's zone while the application runs is not followed.
StoredTimeReader::StoredTimeReader(ZoneLess zoneLess) : zone_(systemZone()), zoneLess_(zoneLess) {}

const QTimeZone& StoredTimeReader::systemZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QDateTime StoredTimeReader::read(const QVariant& value) const
{
    QDateTime time = StoredTime::parse(value);
    if (!time.isValid())
        return time;
    if (time.timeSpec() == Qt::LocalTime) {
        if (zoneLess_ == ZoneLess::LOCAL_TIME)
            return time;
        time.setTimeSpec(Qt::UTC);
    }
    return time.toOffsetFromUtc(offsetFromUtc(time));
}

QDateTime StoredTimeReader::fromUtcMSecs(qint64 msecs) const
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return utc.toOffsetFromUtc(offsetFromUtc(utc));
}

int StoredTimeReader::offsetFromUtc(const QDateTime& utc) const
{
    static const ZoneOffsets offsets(systemZone());
    if (const std::optional<int> listed = offsets.at(utc.toMSecsSinceEpoch()))
        return *listed;
    return zone_.isValid() ? zone_.offsetFromUtc(utc) : 0;
}

} // namespace quorin::base::connection::databaseconnection
