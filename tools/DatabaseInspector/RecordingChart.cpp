/*
 * Turns one recording into a multi-panel time chart. load() reads the recording's signal list and
 * a thinned set of record sets, then splits the values into analog and digital series. It also
 * computes tolerance bands, colours, and one panel per unit with its value range. paint() lays out
 * the title, legend, time axis, panels and digital strip from that state. save() renders paint()
 * into a PNG image or an SVG generator behind a QSaveFile. paint() and save() only read the state
 * that load() fills; before a load, times_ is empty and paint() draws a note instead of a plot.
 */
#include "RecordingChart.h"

#include <QFileInfo>
#include <QImage>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

using quorin::base::connection::databaseconnection::DatabaseConnection;
using namespace quorin::domain::types;

namespace {

// Pixel layout constants used by the paint steps: the margin around everything, the height of each
// digital row, and the gap between stacked panels and above the digital strip.
constexpr int margin = 12;
constexpr int digitalRowHeight = 22;
constexpr int panelGap = 10;
const QColor gridColor(0xe4, 0xe4, 0xe4);
const QColor frameColor(0x9a, 0x9a, 0x9a);
const QColor textColor(0x30, 0x30, 0x30);

// Distinct colours for signals whose configured colour an earlier line already has.
const QVector<QColor>& palette()
{
    // The order here decides which fallback colour a series gets, since assignColors() takes the
    // first entry whose colour no signal uses yet.
    static const QVector<QColor> colors = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                           QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                           QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf), QColor(0xbc, 0xbd, 0x22)};
    return colors;
}

// A tick step of 1, 2, 2.5 or 5 times a power of ten, giving about `ticks` intervals.
double niceStep(double range, int ticks, int& decimals)
{
    // std::max keeps a zero or negative tick count from dividing by zero.
    const double raw = range / std::max(1, ticks);
    const double power = std::floor(std::log10(raw));
    const double magnitude = std::pow(10.0, power);
    const double residual = raw / magnitude;
    // For range 37 and 5 ticks, raw is 7.4, magnitude 1 and residual 7.4, so the factor is 10 and
    // the step 10. For range 0.9 and 4 ticks, raw is 0.225, magnitude 0.1 and residual 2.25, so
    // the step is 0.25.
    const double factor = residual <= 1 ? 1 : residual <= 2 ? 2 : residual <= 2.5 ? 2.5 : residual <= 5 ? 5 : 10;
    // Decimals follow the power of ten. A step of 0.25 (power -1, factor 2.5) needs two digits; a
    // step of 20 (power 1) clamps to zero.
    decimals = std::max(0, static_cast<int>(-power) + (factor == 2.5 ? 1 : 0));
    return factor * magnitude;
}

QString tickText(double value, int decimals)
{
    // No "-0" where rounding meets zero.
    const QString text = QString::number(value, 'f', decimals);
    // Parses the rounded text back, so any value that prints as zero at this precision, such as
    // -0.001 with two decimals, is replaced by a freshly formatted positive zero.
    return text.toDouble() == 0.0 ? QString::number(0.0, 'f', decimals) : text;
}

// Tick steps of the time axis, in seconds: each a step a reader counts in.
const QVector<qint64>& timeSteps()
{
    // The ascending order matters: paint() takes the first step whose number of intervals over the
    // span fits its tick limit.
    static const QVector<qint64> steps = {1,     2,     5,     10,    15,     30,     60,     120,     300,
                                          600,   900,   1800,  3600,  7200,   10800,  21600,  43200,   86400,
                                          172800, 604800, 1209600, 2592000, 7776000, 15552000, 31536000};
    return steps;
}

QString utcText(qint64 msecs, const QString& format)
{
    // Formatting in UTC keeps the labels independent of the machine's time zone, matching the UTC
    // the title states.
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(format);
}

} // namespace

RecordingChart::RecordingChart(DatabaseConnection& facade) : facade_(facade)
{
}

bool RecordingChart::load(const RecordingId& recording, int points, QString& problem)
{
    // For a missing recording the previous chart state is left as it was, because no member is
    // assigned before this check.
    const QSharedPointer<RecordingData> data = facade_.getRecordingData(recording);
    if (data.isNull()) {
        problem = QStringLiteral("there is no recording %1").arg(recording.getId());
        return false;
    }
    recording_ = recording;
    name_ = data->getName();
    // The full count from the database is kept on its own because the thinned read below can
    // return fewer record sets; title() reports the difference.
    recordsetCount_ = facade_.getRecordsetLenght(recording);
    signals_ = RecordingSignals(data->getRecordedSignals());

    // An open span thinned to `points`: first and last record set always among them.
    QList<Recordset> recordsets = facade_.getRecordsets(recording, TimeSpan(), std::max(2, points));
    // Record sets without a valid time are dropped because every drawn point is placed by its
    // time. This keeps times_ and every series aligned index for index.
    recordsets.erase(std::remove_if(recordsets.begin(), recordsets.end(),
                                    [](const Recordset& recordset) { return !recordset.getRecordTime().isValid(); }),
                     recordsets.end());
    // Cleared first so that a second load() on the same object starts from scratch.
    times_.clear();
    analog_.clear();
    digital_.clear();
    // Each series keeps its index into signals_ in series.signal; the signal's type decides
    // whether it goes to the analog or the digital group.
    for (int i = 0; i < signals_.count(); ++i) {
        Series series;
        series.signal = i;
        (signals_.at(i).isDigitalSignal() ? digital_ : analog_).append(series);
    }
    QVector<float> values;
    QVector<bool> present;
    for (const Recordset& recordset : recordsets) {
        times_.append(recordset.getRecordTime().toMSecsSinceEpoch());
        // values and present are reused across record sets. valuesOf() fills them indexed by
        // signal, and each series takes its own entry, so every series gains one entry per kept
        // record set.
        signals_.valuesOf(recordset, values, present);
        for (QVector<Series>* group : {&analog_, &digital_}) {
            for (Series& series : *group) {
                series.values.append(values.at(series.signal));
                series.present.append(present.at(series.signal));
            }
        }
    }
    // Bands need every analog series filled first, because a relative range is centred on another
    // analog series, the set point, at the same index.
    for (Series& series : analog_)
        addBands(series, recordsets);
    assignColors();
    // Panels come after the bands because their value ranges include the band limits.
    makePanels();
    return true;
}

void RecordingChart::addBands(Series& series, const QList<Recordset>& recordsets) const
{
    // Converting both bounds to the signal's own unit puts the band on the same scale as the
    // plotted values.
    const ChamberSignal& signal = signals_.at(series.signal);
    const Unit::UnitId unit = signal.getUnit();
    // A relative range lies around the set point, where the recording holds one.
    int reference = -1;
    // The set point is looked up only among the analog series. If several match, the last one
    // found is used, and -1 leaves relative ranges unbanded.
    if (!signal.getSetPointSignal().isNull())
        for (int other = 0; other < analog_.size(); ++other)
            if (signals_.at(analog_.at(other).signal).getId() == signal.getSetPointSignal()->getId())
                reference = other;
    for (int i = 0; i < recordsets.size(); ++i) {
        const ToleranceRange range = recordsets.at(i).getToleranceRange(signal.getId());
        float low = 0;
        float high = 0;
        bool banded = false;
        if (range.isAbsolute()) {
            low = range.getLowerBound().getValue(unit).toFloat();
            high = range.getUpperBound().getValue(unit).toFloat();
            banded = true;
        } else if (range.isRelative() && reference >= 0 && analog_.at(reference).present.at(i)) {
            // Relative bounds are offsets from the set point's value at the same record set. A set
            // point of 50 with offsets 2 and 3 gives a band from 48 to 53. A missing set-point
            // value leaves this record set without a band.
            const float center = analog_.at(reference).values.at(i);
            low = center - range.getLowerBound().getRelativeValue(unit).toFloat();
            high = center + range.getUpperBound().getRelativeValue(unit).toFloat();
            banded = true;
        }
        // Non-finite bounds drop the band at this point instead of stretching the panel range to
        // infinity.
        banded = banded && std::isfinite(low) && std::isfinite(high);
        // min and max order the bounds, so a range given upside down still yields bandLow <=
        // bandHigh. Every record set gets an entry, so these vectors stay index-aligned with
        // values.
        series.bandLow.append(banded ? std::min(low, high) : 0.0f);
        series.bandHigh.append(banded ? std::max(low, high) : 0.0f);
        series.banded.append(banded);
    }
}

void RecordingChart::assignColors()
{
    // Each configured colour goes to the first signal that has it; the others take colours that
    // no signal of the recording is configured with.
    QVector<QRgb> used;
    // The first pass collects every configured colour, including ones a later duplicate will not
    // receive, so that no fallback colour repeats a configured one.
    for (const QVector<Series>* group : {&analog_, &digital_})
        for (const Series& series : *group)
            if (signals_.at(series.signal).getColor().isValid())
                used.append(signals_.at(series.signal).getColor().rgb());
    QVector<QRgb> given;
    for (QVector<Series>* group : {&analog_, &digital_}) {
        for (Series& series : *group) {
            const QColor configured = signals_.at(series.signal).getColor();
            // A second signal with an already given colour falls through to the fallback, so
            // signals that share a configured colour still draw in different colours.
            if (configured.isValid() && !given.contains(configured.rgb())) {
                series.color = configured;
                given.append(configured.rgb());
                continue;
            }
            const auto free = std::find_if(palette().cbegin(), palette().cend(),
                                           [&used](const QColor& color) { return !used.contains(color.rgb()); });
            // Past the palette, hues a golden angle apart.
            series.color = free != palette().cend() ? *free : QColor::fromHsv((used.size() * 137) % 360, 200, 190);
            // Adding the fallback to used stops the next series from picking it too, and it grows
            // used.size() so the computed hue moves on.
            used.append(series.color.rgb());
            given.append(series.color.rgb());
        }
    }
}

void RecordingChart::makePanels()
{
    panels_.clear();
    // Series are grouped by unit text in first-seen order. panel.series holds indexes into
    // analog_, not signal indexes.
    for (int i = 0; i < analog_.size(); ++i) {
        const QString unit = signals_.unitText(analog_.at(i).signal);
        auto panel = std::find_if(panels_.begin(), panels_.end(), [&unit](const Panel& p) { return p.unit == unit; });
        if (panel == panels_.end()) {
            panels_.append(Panel{unit, {}, 0, 1, 1, 0});
            panel = panels_.end() - 1;
        }
        panel->series.append(i);
    }
    for (Panel& panel : panels_) {
        // Starting from +inf and -inf means low > high afterwards exactly when no present finite
        // value or band was seen; the next check maps that case to 0..1.
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const int index : panel.series) {
            const Series& series = analog_.at(index);
            for (int i = 0; i < series.values.size(); ++i) {
                if (series.present.at(i) && std::isfinite(series.values.at(i))) {
                    low = std::min(low, double(series.values.at(i)));
                    high = std::max(high, double(series.values.at(i)));
                }
                if (series.banded.at(i)) {
                    low = std::min(low, double(series.bandLow.at(i)));
                    high = std::max(high, double(series.bandHigh.at(i)));
                }
            }
        }
        if (low > high) {
            low = 0;
            high = 1;
        }
        // A flat signal still gets an axis around its value.
        if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
            const double spread = std::max(1.0, std::abs(high) * 0.05);
            low -= spread;
            high += spread;
        }
        // Five percent padding on each side keeps lines and band edges off the frame; 19..21
        // becomes 18.9..21.1.
        const double padding = (high - low) * 0.05;
        panel.minimum = low - padding;
        panel.maximum = high + padding;
    }
}

QString RecordingChart::title() const
{
    QString text = QStringLiteral("Recording %1").arg(recording_.getId());
    if (!name_.isEmpty())
        text += QStringLiteral(": ") + name_;
    text += QStringLiteral(" \u2013 %1 record sets").arg(recordsetCount_);
    if (!times_.isEmpty())
        text += QStringLiteral(", %1 to %2 UTC")
                    .arg(utcText(times_.first(), QStringLiteral("yyyy-MM-dd HH:mm")),
                         utcText(times_.last(), QStringLiteral("yyyy-MM-dd HH:mm")));
    // Shows how many record sets are drawn when thinning or dropped invalid times left fewer than
    // the recording holds.
    if (times_.size() < recordsetCount_)
        text += QStringLiteral(" (%1 drawn)").arg(times_.size());
    return text;
}

bool RecordingChart::save(const QString& path, const QSize& size, QString& problem) const
{
    // The suffix is checked before opening, so an unsupported path never touches a file.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        problem = QStringLiteral("%1: a chart is written as .png or .svg").arg(path);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so any
    // failure below leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        problem = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    bool drawn = false;
    if (suffix == QLatin1String("png")) {
        // Filled white first because a new QImage's pixels are uninitialised and PNG keeps the
        // alpha channel.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, size);
        // The painter is ended before saving, so that everything drawn is in the image when it is
        // written.
        painter.end();
        drawn = image.save(&file, "PNG");
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title());
        QPainter painter;
        // begin() can fail on the generator; then nothing is drawn and the file is not committed.
        drawn = painter.begin(&generator);
        if (drawn) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            paint(painter, size);
            drawn = painter.end();
        }
    }
    // Leaving the file uncommitted discards the temporary file, so a half-drawn chart never
    // replaces the target.
    if (!drawn || !file.commit()) {
        problem = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void RecordingChart::paint(QPainter& painter, const QSize& size) const
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The metrics are taken for the paint device, so that measured text widths match the text as
    // drawn there.
    const QFontMetrics metrics(font, painter.device());
    const int lineHeight = metrics.height();
    const int width = size.width();
    const int height = size.height();

    // 1. Title.
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(textColor);
    painter.drawText(QRect(margin, margin, width - 2 * margin, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold, painter.device()).elidedText(title(), Qt::ElideRight, width - 2 * margin));
    painter.setFont(font);
    // top moves down the page as each section is placed, and every later section starts from it.
    int top = margin + lineHeight + 8;

    // 2. Legend of the analog signals, in as many rows as it needs.
    constexpr int swatch = 18;
    int x = margin;
    for (const Series& series : analog_) {
        const QString text = signals_.heading(series.signal);
        const int entryWidth = swatch + 5 + metrics.horizontalAdvance(text);
        // An entry wraps only when it is not the first in its row, so an entry wider than the row
        // is still placed, alone on its row.
        if (x > margin && x + entryWidth > width - margin) {
            x = margin;
            top += lineHeight + 4;
        }
        painter.setPen(QPen(series.color, 2.5));
        painter.drawLine(QPointF(x, top + lineHeight / 2.0), QPointF(x + swatch, top + lineHeight / 2.0));
        painter.setPen(textColor);
        painter.drawText(QRect(x + swatch + 5, top, entryWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += entryWidth + 18;
    }
    if (!analog_.isEmpty())
        top += lineHeight + 10;

    // With no record sets there is no time span to scale, so a centred note takes the place of the
    // plot.
    if (times_.isEmpty()) {
        painter.setPen(textColor);
        painter.drawText(QRect(0, top, width, height - top), Qt::AlignCenter,
                         QStringLiteral("The recording holds no record set to draw."));
        return;
    }

    // 3. Vertical layout: panels, the digital strip, the time labels below.
    const int timeLabels = 2 * lineHeight + 8;
    // The strip takes one row per digital signal plus a gap above it, or no space when there are
    // none.
    const int strip = digital_.isEmpty() ? 0 : digital_.size() * digitalRowHeight + panelGap;
    const int bottom = height - margin - timeLabels;
    const int panelSpace = bottom - strip - top;
    const int panelCount = std::max(1, static_cast<int>(panels_.size()));
    // Panels share the space left after the gaps equally, never less than 20 pixels each. For 500
    // pixels and 3 panels that is (500 - 20) / 3 = 160.
    const double panelHeight = std::max(20.0, double(panelSpace - (panelCount - 1) * panelGap) / panelCount);

    // Value ticks per panel, so that the widest label sets the axis width.
    QVector<Panel> panels = panels_;
    int axisWidth = 0;
    for (Panel& panel : panels) {
        // Asks for about one tick interval per 45 pixels, at least 2; a 160-pixel panel asks for
        // 3.
        panel.step = niceStep(panel.maximum - panel.minimum, std::max(2, int(panelHeight / 45)), panel.decimals);
        for (double tick = std::ceil(panel.minimum / panel.step) * panel.step; tick <= panel.maximum;
             tick += panel.step)
            axisWidth = std::max(axisWidth, metrics.horizontalAdvance(tickText(tick, panel.decimals)));
    }
    // Digital signal names share the axis column, but each counts for at most a quarter of the
    // width; longer names are elided when drawn.
    const int nameWidthLimit = width / 4;
    for (const Series& series : digital_)
        axisWidth = std::max(axisWidth, std::min(nameWidthLimit, metrics.horizontalAdvance(
                                                                     signals_.at(series.signal).getName())));
    const double left = margin + axisWidth + 8;
    const double right = width - margin - 8;

    const qint64 firstTime = times_.first();
    // A single record set, or several with the same time, would give a zero span. A one-minute
    // span is used instead, so xOf() never divides by zero.
    const qint64 lastTime = times_.last() > firstTime ? times_.last() : firstTime + 60000;
    // Maps a time linearly from firstTime at left to lastTime at right.
    const auto xOf = [&](qint64 time) { return left + double(time - firstTime) / double(lastTime - firstTime) * (right - left); };

    // 4. Time ticks at whole steps of UTC time.
    const int maxTicks = std::max(2, int((right - left) / 110));
    const qint64 spanSeconds = (lastTime - firstTime) / 1000;
    qint64 step = timeSteps().last();
    // The first step that gives no more than maxTicks intervals is taken. For a 7200 s span and
    // maxTicks 9, 600 gives 12 and 900 gives 8, so 900 s is used. The largest step remains when
    // none fits.
    for (const qint64 candidate : timeSteps()) {
        if (spanSeconds / candidate <= maxTicks) {
            step = candidate;
            break;
        }
    }
    const qint64 stepMs = step * 1000;
    QVector<qint64> ticks;
    // Rounds firstTime up to the next whole multiple of the step, so ticks fall on round UTC
    // times. With a 900 s step, a start at 10:07 gets its first tick at 10:15.
    for (qint64 tick = (firstTime + stepMs - 1) / stepMs * stepMs; tick <= lastTime; tick += stepMs)
        ticks.append(tick);
    const double gridTop = top;
    const double gridBottom = bottom;
    painter.setPen(QPen(gridColor, 1));
    for (const qint64 tick : ticks)
        painter.drawLine(QPointF(xOf(tick), gridTop), QPointF(xOf(tick), gridBottom));
    // Seconds are shown only for steps under a minute; steps of a day or more show only the date.
    const QString timeFormat = step < 60 ? QStringLiteral("HH:mm:ss")
        : step < 86400                   ? QStringLiteral("HH:mm")
                                         : QStringLiteral("yyyy-MM-dd");
    painter.setPen(textColor);
    QString lastDate;
    for (const qint64 tick : ticks) {
        const QRectF label(xOf(tick) - 60, bottom + 4, 120, lineHeight);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, utcText(tick, timeFormat));
        const QString date = utcText(tick, QStringLiteral("yyyy-MM-dd"));
        // The date goes in a second row under the first tick of each day only, and not at all when
        // the labels are already dates.
        if (step < 86400 && date != lastDate)
            painter.drawText(label.translated(0, lineHeight), Qt::AlignHCenter | Qt::AlignTop, date);
        lastDate = date;
    }

    // 5. One panel per unit: grid, band, lines.
    for (int p = 0; p < panels.size(); ++p) {
        const Panel& panel = panels.at(p);
        // Panels stack downwards from top, each panelHeight tall with panelGap between them.
        const QRectF area(left, top + p * (panelHeight + panelGap), right - left, panelHeight);
        // yOf maps panel.minimum to the bottom edge of the area and panel.maximum to its top edge.
        const auto yOf = [&](double value) {
            return area.bottom() - (value - panel.minimum) / (panel.maximum - panel.minimum) * area.height();
        };
        for (double tick = std::ceil(panel.minimum / panel.step) * panel.step; tick <= panel.maximum;
             tick += panel.step) {
            painter.setPen(QPen(gridColor, 1));
            painter.drawLine(QPointF(area.left(), yOf(tick)), QPointF(area.right(), yOf(tick)));
            painter.setPen(textColor);
            painter.drawText(QRectF(margin, yOf(tick) - lineHeight / 2.0, axisWidth, lineHeight),
                             Qt::AlignRight | Qt::AlignVCenter, tickText(tick, panel.decimals));
        }
        // Clipping to the panel keeps bands and lines off its neighbours. save() and restore()
        // lift the clip again before the frame is drawn.
        painter.save();
        painter.setClipRect(area);
        for (const int index : panel.series) {
            const Series& series = analog_.at(index);
            QPainterPath band;
            // Each run of consecutive banded record sets becomes one closed polygon: the upper
            // bounds left to right, then the lower bounds back.
            for (int i = 0; i < series.banded.size();) {
                if (!series.banded.at(i)) {
                    ++i;
                    continue;
                }
                int end = i;
                while (end < series.banded.size() && series.banded.at(end))
                    ++end;
                QPolygonF outline;
                for (int k = i; k < end; ++k)
                    outline.append(QPointF(xOf(times_.at(k)), yOf(series.bandHigh.at(k))));
                for (int k = end - 1; k >= i; --k)
                    outline.append(QPointF(xOf(times_.at(k)), yOf(series.bandLow.at(k))));
                // A range held by one record set alone still shows as a thin band.
                if (end - i == 1)
                    outline = QPolygonF(QRectF(outline.first().x() - 1, outline.first().y(), 2,
                                               outline.last().y() - outline.first().y()));
                band.addPolygon(outline);
                band.closeSubpath();
                i = end;
            }
            QColor fill = series.color;
            fill.setAlpha(45);
            painter.fillPath(band, fill);
        }
        // Lines are drawn in a second pass, so that no translucent band of another series in this
        // panel covers them.
        for (const int index : panel.series) {
            const Series& series = analog_.at(index);
            QPainterPath line;
            for (int i = 0; i < series.values.size(); ++i) {
                if (!series.present.at(i) || !std::isfinite(series.values.at(i)))
                    continue;
                const QPointF point(xOf(times_.at(i)), yOf(series.values.at(i)));
                // A point joins the previous one only when that one was drawn; after a gap a new
                // subpath starts.
                const bool joined = i > 0 && series.present.at(i - 1) && std::isfinite(series.values.at(i - 1));
                // A point with no drawn predecessor and no present successor is drawn as a small
                // dot, because a lone moveTo would leave nothing visible.
                const bool isolated = !joined && (i + 1 == series.values.size() || !series.present.at(i + 1));
                if (joined)
                    line.lineTo(point);
                else if (isolated)
                    line.addEllipse(point, 1.5, 1.5);
                else
                    line.moveTo(point);
            }
            painter.strokePath(line, QPen(series.color, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        }
        painter.restore();
        painter.setPen(QPen(frameColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        // The unit label sits on a mostly opaque white box, so the lines beneath it do not run
        // through the text.
        if (!panel.unit.isEmpty()) {
            QFont unitFont = bold;
            painter.setFont(unitFont);
            const QRectF unitLabel(area.left() + 6, area.top() + 4, metrics.horizontalAdvance(panel.unit) + 12,
                                   lineHeight);
            painter.fillRect(unitLabel, QColor(255, 255, 255, 210));
            painter.setPen(textColor);
            painter.drawText(unitLabel, Qt::AlignLeft | Qt::AlignVCenter, panel.unit);
            painter.setFont(font);
        }
    }

    // 6. The digital signals, one row each, high when on.
    const double stripTop = bottom - digital_.size() * digitalRowHeight;
    for (int d = 0; d < digital_.size(); ++d) {
        const Series& series = digital_.at(d);
        const QRectF row(left, stripTop + d * digitalRowHeight, right - left, digitalRowHeight);
        painter.setPen(QPen(gridColor, 1));
        painter.drawLine(row.bottomLeft(), row.bottomRight());
        painter.setPen(textColor);
        painter.drawText(QRectF(margin, row.top(), axisWidth, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(signals_.at(series.signal).getName(), Qt::ElideRight, axisWidth));
        // Any nonzero value counts as on and sits near the top of the row; zero sits near the
        // bottom.
        const auto levelOf = [&row](float value) { return value != 0.0f ? row.top() + 4 : row.bottom() - 3; };
        // The step line, and the time it was on shaded, so that on and off read at a glance.
        QPainterPath steps;
        QPainterPath on;
        double onSince = -1;
        double lastX = 0;
        for (int i = 0; i < series.values.size(); ++i) {
            if (!series.present.at(i))
                continue;
            const double xi = xOf(times_.at(i));
            const bool joined = i > 0 && series.present.at(i - 1);
            // The step holds the previous level until this time and then jumps, so each value
            // reads as lasting until the next record set.
            if (joined) {
                steps.lineTo(xi, levelOf(series.values.at(i - 1)));
                steps.lineTo(xi, levelOf(series.values.at(i)));
            } else {
                steps.moveTo(xi, levelOf(series.values.at(i)));
            }
            // An on stretch ends where the value goes off or the next value is missing.
            if (onSince >= 0 && (!joined || series.values.at(i) == 0.0f)) {
                // At a gap the shading ends at the last present point, lastX; when the value turns
                // off, the shading runs up to this point's time.
                on.addRect(QRectF(onSince, row.top() + 4, (joined ? xi : lastX) - onSince, row.height() - 7));
                onSince = -1;
            }
            // A new on stretch begins here, including at a point right after a gap.
            if (onSince < 0 && series.values.at(i) != 0.0f)
                onSince = xi;
            lastX = xi;
        }
        // An on stretch still open after the loop is closed at the last present time.
        if (onSince >= 0)
            on.addRect(QRectF(onSince, row.top() + 4, lastX - onSince, row.height() - 7));
        QColor shade = series.color;
        shade.setAlpha(60);
        painter.fillPath(on, shade);
        painter.strokePath(steps, QPen(series.color.darker(120), 1.6));
    }
    // One frame encloses all digital rows together.
    if (!digital_.isEmpty()) {
        painter.setPen(QPen(frameColor, 1));
        painter.drawRect(QRectF(left, stripTop, right - left, digital_.size() * digitalRowHeight));
    }
}
