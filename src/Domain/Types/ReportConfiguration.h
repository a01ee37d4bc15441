/*
 * ReportConfiguration holds the settings for automatic reports: interval, language, file format,
 * file prefix and path, header logo and title, watermark, and a bit set of enabled chapters. Each
 * chapter is one bit in enabledChapters_. The is*Enabled helpers test these bits and
 * setChapterEnabled changes them. A configuration can also carry one earlier configuration through
 * setOldConfiguration; it is held by a shared pointer and is left out of equality.
 */
#pragma once

#include "Domain/Types/RecordEnumerations.h"

#include <QLocale>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace quorin::domain::types {

// How and where automatic reports are written, and which chapters they contain.
class ReportConfiguration
{
public:
    // Each chapter is a distinct bit, so all eight enabled gives 255.
    enum Chapter : int {
        SUMMARY = 1 << 0,
        RELEASE = 1 << 1,
        NOTES = 1 << 2,
        LIMIT_ALARMS = 1 << 3,
        ALARMS = 1 << 4,
        PICTURES = 1 << 5,
        GRAPHIC = 1 << 6,
        TABLE = 1 << 7,
    };

    // A default configuration has no interval, AnyLanguage, an unknown format, no chapters and no
    // earlier configuration.
    ReportConfiguration() = default;
    // enabledChapters is taken as raw bits of Chapter values and is not checked.
    ReportConfiguration(ReportInterval::Interval interval, QLocale::Language language, FileFormat fileFormat,
                        const QString& filePrefix, const QString& filePath, const QString& headerLogoPath,
                        int headerLogoPosition, const QString& headerTitle, const QString& watermarkPath,
                        int enabledChapters, const QString& watermarkText);

    ReportInterval::Interval getInterval() const { return interval_; }
    QLocale::Language getLanguage() const { return language_; }
    FileFormat getFileFormat() const { return fileFormat_; }
    QString getFilePrefix() const { return filePrefix_; }
    QString getFilePath() const { return filePath_; }
    QString getHeaderLogoPath() const { return headerLogoPath_; }
    int getHeaderLogoPosition() const { return headerLogoPosition_; }
    QString getHeaderTitle() const { return headerTitle_; }
    QString getWatermarkPath() const { return watermarkPath_; }
    // The raw bit set, for example 129 for SUMMARY and TABLE.
    int getEnabledChapters() const { return enabledChapters_; }
    QString getWatermarkText() const { return watermarkText_; }

    bool isSummaryEnabled() const { return isChapterEnabled(SUMMARY); }
    bool isReleaseEnabled() const { return isChapterEnabled(RELEASE); }
    bool isNotesEnabled() const { return isChapterEnabled(NOTES); }
    bool isLimiAlarmsEnabled() const { return isChapterEnabled(LIMIT_ALARMS); }
    bool isAlarmEnabled() const { return isChapterEnabled(ALARMS); }
    bool isPicturesEnabled() const { return isChapterEnabled(PICTURES); }
    bool isGraphicEnabled() const { return isChapterEnabled(GRAPHIC); }
    bool isTableEnabled() const { return isChapterEnabled(TABLE); }
    void setChapterEnabled(Chapter chapter, bool enabled);

    // Keeps the configuration as it was before a change.
    void setOldConfiguration(const ReportConfiguration& oldConfiguration);
    // Null until setOldConfiguration has been called.
    QSharedPointer<const ReportConfiguration> getOldConfiguration() const { return oldConfiguration_; }

    // Compares the current configuration; the kept old one is history, not state.
    friend bool operator==(const ReportConfiguration& lhs, const ReportConfiguration& rhs);
    friend bool operator!=(const ReportConfiguration& lhs, const ReportConfiguration& rhs) { return !(lhs == rhs); }

private:
    // A combined mask tests whether any one of its bits is set, not whether all of them are.
    bool isChapterEnabled(Chapter chapter) const { return (enabledChapters_ & chapter) != 0; }

    ReportInterval::Interval interval_ = ReportInterval::NO_INTERVAL;
    // No language chosen. QLocale::Language has no fixed underlying type, so -1 is no value of it.
    QLocale::Language language_ = QLocale::AnyLanguage;
    FileFormat fileFormat_ = FileFormat::UNKNOWN_FORMAT;
    QString filePrefix_;
    QString filePath_;
    QString headerLogoPath_;
    int headerLogoPosition_ = 0;
    QString headerTitle_;
    QString watermarkPath_;
    int enabledChapters_ = 0;
    QString watermarkText_;
    // Points to const, so the kept configuration cannot be changed through any copy that shares
    // it.
    QSharedPointer<const ReportConfiguration> oldConfiguration_;
};

} // namespace quorin::domain::types

// Lets a ReportConfiguration be held in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::ReportConfiguration)
