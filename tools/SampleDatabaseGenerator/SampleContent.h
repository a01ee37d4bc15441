#pragma once

#include "RecordingPlan.h"

#include <QList>
#include <QString>
#include <QVariant>

// The fixed rows of the generated databases (everything but the record sets). Each row holds
// one value per column of the table's newest layout, in that order; a writer of an older
// version drops the values of the columns that version lacks.
class SampleContent
{
public:
    SampleContent(const RecordingPlan& plan, int schemaVersion);

    QList<QVariantList> productRows(const QString& table) const;
    static QList<QVariantList> configurationRows(const QString& table);
    static QList<QVariantList> oddNamesRows();

    static constexpr int chamberCount = 8;
    static constexpr int userCount = 4;
    // The signals of the configuration database, ids 1 to 6.
    static constexpr int configuredSignals = 6;

private:
    QList<QVariantList> recordingRows() const;
    QList<QVariantList> versionRows() const;
    QList<QVariantList> recordingConfigRows() const;
    QList<QVariantList> recordsetCommentRows() const;
    QList<QVariantList> recordingSignalColumnRows() const;

    RecordingPlan plan_;
    int schemaVersion_;
};
