#pragma once

// A chart of one recording: its analog signals over time in one panel per unit, with the
// tolerance band wherever a signal has a range, and its digital signals as steps in a strip
// below. Drawn from the thinned read, about one record set per pixel column, as PNG or SVG.

#include "RecordingSignals.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QVector>

class RecordingChart
{
public:
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 800;

    explicit RecordingChart(quorin::base::connection::databaseconnection::DatabaseConnection& facade);

    // Reads the recording thinned to at most `points` record sets; false with `problem` set when
    // there is no such recording.
    bool load(const quorin::domain::types::RecordingId& recording, int points, QString& problem);
    int pointCount() const { return times_.size(); }

    // Draws into a new file at `path` (".png" or ".svg"), which replaces the old one only when it
    // is complete; false with `problem` set otherwise.
    bool save(const QString& path, const QSize& size, QString& problem) const;
    void paint(QPainter& painter, const QSize& size) const;

private:
    struct Series
    {
        int signal = 0;
        QColor color;
        QVector<float> values;
        QVector<bool> present;
        // The band around the value where the record set carries a range for it.
        QVector<float> bandLow;
        QVector<float> bandHigh;
        QVector<bool> banded;
    };
    // The analog series of one unit share a value axis.
    struct Panel
    {
        QString unit;
        QVector<int> series;
        double minimum = 0;
        double maximum = 1;
        double step = 1;
        int decimals = 0;
    };

    void addBands(Series& series, const QList<quorin::domain::types::Recordset>& recordsets) const;
    void assignColors();
    void makePanels();
    QString title() const;

    quorin::base::connection::databaseconnection::DatabaseConnection& facade_;
    quorin::domain::types::RecordingId recording_;
    QString name_;
    qint64 recordsetCount_ = 0;
    RecordingSignals signals_;
    // Milliseconds since the epoch of the record sets drawn.
    QVector<qint64> times_;
    QVector<Series> analog_;
    QVector<Series> digital_;
    QVector<Panel> panels_;
};
