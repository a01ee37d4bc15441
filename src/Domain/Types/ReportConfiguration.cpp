/*
 * Builds report configurations, switches chapter bits on and off, keeps one earlier configuration
 * and compares the current settings.
 */
#include "Domain/Types/ReportConfiguration.h"

#include <tuple>

namespace quorin::domain::types {

ReportConfiguration::ReportConfiguration(ReportInterval::Interval interval, QLocale::Language language,
                                         FileFormat fileFormat, const QString& filePrefix, const QString& filePath,
                                         const QString& headerLogoPath, int headerLogoPosition,
                                         const QString& headerTitle, const QString& watermarkPath,
                                         int enabledChapters, const QString& watermarkText)
    : interval_(interval), language_(language), fileFormat_(fileFormat), filePrefix_(filePrefix),
      filePath_(filePath), headerLogoPath_(headerLogoPath), headerLogoPosition_(headerLogoPosition),
      headerTitle_(headerTitle), watermarkPath_(watermarkPath), enabledChapters_(enabledChapters),
      watermarkText_(watermarkText)
{
}

// Sets or clears just that bit. For example, with 5 (SUMMARY | NOTES), enabling TABLE gives 5 |
// 128 = 133, and then disabling NOTES gives 133 & ~4 = 129. Enabling a bit that is already set, or
// disabling one that is already clear, changes nothing.
void ReportConfiguration::setChapterEnabled(Chapter chapter, bool enabled)
{
    enabledChapters_ = enabled ? (enabledChapters_ | chapter) : (enabledChapters_ & ~chapter);
}

// The argument is copied first, so passing *this also works: the copy is taken before
// oldConfiguration_ is replaced.
void ReportConfiguration::setOldConfiguration(const ReportConfiguration& oldConfiguration)
{
    // Only one generation of history is kept.
    ReportConfiguration previous = oldConfiguration;
    // Clears the copy's own history so that the stored configuration never carries a further chain
    // behind it.
    previous.oldConfiguration_.reset();
    // The new pointer is shared by every later copy of this configuration.
    oldConfiguration_ = QSharedPointer<const ReportConfiguration>::create(previous);
}

// oldConfiguration_ is not in the tie, so two configurations with the same settings but different
// history compare equal.
bool operator==(const ReportConfiguration& lhs, const ReportConfiguration& rhs)
{
    return std::tie(lhs.interval_, lhs.language_, lhs.fileFormat_, lhs.filePrefix_, lhs.filePath_,
                    lhs.headerLogoPath_, lhs.headerLogoPosition_, lhs.headerTitle_, lhs.watermarkPath_,
                    lhs.enabledChapters_, lhs.watermarkText_)
        == std::tie(rhs.interval_, rhs.language_, rhs.fileFormat_, rhs.filePrefix_, rhs.filePath_,
                    rhs.headerLogoPath_, rhs.headerLogoPosition_, rhs.headerTitle_, rhs.watermarkPath_,
                    rhs.enabledChapters_, rhs.watermarkText_);
}

} // namespace quorin::domain::types
