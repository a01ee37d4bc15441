/*
 * Parses text addresses separated by '-' or ':' into six bytes, wraps raw bytes of any length
 * unchanged, and prints the bytes as colon-separated hex.
 */
#include "Domain/Types/MacAddress.h"

#include <QStringList>

namespace quorin::domain::types {

namespace {

constexpr int macAddressLength = 6;

QStringList splitIntoParts(const QString& text)
{
    // "00-1A-2B-3C-4D-5E" gives six parts at once. "00:1a:2b:3c:4d:5e" gives one part, so the
    // colon split runs. Any other count leaves the address empty.
    QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != macAddressLength)
        parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return parts;
}

} // namespace

MacAddress::MacAddress(const QString& text)
{
    const QStringList parts = splitIntoParts(text);
    if (parts.size() != macAddressLength)
        return;
    for (const QString& part : parts) {
        // A part that is not hexadecimal reads as 0.
        bytes_.append(static_cast<char>(part.toUInt(nullptr, 16) & 0xFF));
    }
}

MacAddress::MacAddress(const char* text) : MacAddress(QString::fromLatin1(text)) {}

MacAddress MacAddress::fromBytes(const QByteArray& bytes)
{
    MacAddress address;
    address.bytes_ = bytes;
    return address;
}

QString MacAddress::toString() const
{
    return QString::fromLatin1(bytes_.toHex(':'));
}

} // namespace quorin::domain::types
