/*
 * Builds the readable text of an audit log entry. getDescription translates each argument,
 * translates the raw description, then fills the place markers in a single pass. Equality compares
 * the stored raw values, not translated text.
 */
#include "Domain/Types/ProtocolEntry.h"

#include "Domain/Types/PlaceMarkers.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <tuple>

namespace quorin::domain::types {

ProtocolEntry::ProtocolEntry(const QDateTime& creationTime, const QString& description,
                             const QList<QVariant>& arguments, const UserId& userId, const QString& userName)
    : creationTime_(creationTime), description_(description), arguments_(arguments), userId_(userId),
      userName_(userName)
{
}

QString ProtocolEntry::getDescription() const
{
    QStringList arguments;
    // Each argument is first turned into text with QVariant::toString.
    for (const QVariant& argument : arguments_)
        arguments.append(translateArgument(argument.toString()));
    // Filling in one pass keeps a marker such as %1 inside a translated argument from being filled
    // by a later argument.
    return fillPlaceMarkers(QCoreApplication::translate("SystemLog", description_.toUtf8().constData()), arguments);
}

QString ProtocolEntry::translateArgument(const QString& argument)
{
    // Static, so the pattern is compiled once. The greedy, anchored match turns "tr(a)(b)" into
    // the capture "a)(b", and "tr()" into an empty capture.
    static const QRegularExpression translatable(QStringLiteral("^tr\\((.*)\\)$"));
    const QRegularExpressionMatch match = translatable.match(argument);
    if (!match.hasMatch())
        return argument;
    // Uses a context separate from the description's "SystemLog".
    return QCoreApplication::translate("SystemLogArg", match.captured(1).toUtf8().constData());
}

bool operator==(const ProtocolEntry& lhs, const ProtocolEntry& rhs)
{
    return std::tie(lhs.creationTime_, lhs.description_, lhs.arguments_, lhs.userId_, lhs.userName_)
        == std::tie(rhs.creationTime_, rhs.description_, rhs.arguments_, rhs.userId_, rhs.userName_);
}

} // namespace quorin::domain::types
