/*
 * Fills QString::arg()-style markers in one pass, with the lowest marker number taking the first
 * argument, the next lowest the second, and so on. findPlaceMarkers locates the markers, then
 * fillPlaceMarkers assigns arguments by sorted number and rebuilds the text.
 */
#include "Domain/Types/PlaceMarkers.h"

#include <QMap>
#include <QVector>

#include <iterator>

namespace quorin::domain::types {

namespace {

struct PlaceMarker
{
    int position = 0;
    int length = 0;
    int number = 0;
};

// The markers QString::arg() recognises: "%", an optional "L", one or two digits.
QVector<PlaceMarker> findPlaceMarkers(const QString& text)
{
    QVector<PlaceMarker> markers;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        int next = i + 1;
        if (next < text.size() && text.at(next) == QLatin1Char('L'))
            ++next;
        if (next >= text.size() || text.at(next).digitValue() < 0)
            continue;
        int number = text.at(next++).digitValue();
        if (next < text.size() && text.at(next).digitValue() >= 0)
            number = number * 10 + text.at(next++).digitValue();
        markers.append({i, next - i, number});
        // Skips past the marker so its digits are not scanned again. "%L12" is one marker with
        // number 12 and length 4, and "%123" ends after "12".
        i = next - 1;
    }
    return markers;
}

} // namespace

QString fillPlaceMarkers(const QString& text, const QStringList& arguments)
{
    const QVector<PlaceMarker> markers = findPlaceMarkers(text);
    QMap<int, QString> argumentOfNumber;
    for (const PlaceMarker& marker : markers)
        argumentOfNumber.insert(marker.number, QString());
    int next = 0;
    // QMap iterates its keys in ascending order. For "%2 of %1 %3" with {"a", "b"}, 1 gets "a", 2
    // gets "b" and 3 is erased below, giving "b of a %3".
    for (auto it = argumentOfNumber.begin(); it != argumentOfNumber.end(); ++it) {
        if (next == arguments.size())
            break;
        it.value() = arguments.at(next++);
    }
    // Numbers beyond the arguments keep their markers, as arg() leaves them.
    while (argumentOfNumber.size() > next)
        argumentOfNumber.erase(std::prev(argumentOfNumber.end()));

    QString result;
    result.reserve(text.size());
    int copied = 0;
    for (const PlaceMarker& marker : markers) {
        // Markers with the same number all get the same argument. An erased number is skipped
        // here, so its marker text is copied along with the next stretch.
        const auto argument = argumentOfNumber.constFind(marker.number);
        if (argument == argumentOfNumber.constEnd())
            continue;
        result += text.midRef(copied, marker.position - copied);
        result += *argument;
        copied = marker.position + marker.length;
    }
    result += text.midRef(copied);
    return result;
}

} // namespace quorin::domain::types
