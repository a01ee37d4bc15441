/*
 * Converts chamber addresses between QHostAddress or MacAddress and the values the chamber's
 * address columns hold. addressValue encodes an address for one column or gives that column's
 * typed NULL; readAddress decodes, trying the IPv4 column first and falling back to the IPv6 one.
 * storedAddressValue chains the two: it parses a caller's value with readAddress, checks it is of
 * the column's kind, then encodes it with addressValue. readMacAddress accepts six bytes, twelve
 * bare hexadecimal digits or the text form.
 */
#include "Base/Connection/DatabaseConnection/Repositories/ChamberAddressCodec.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <algorithm>
#include <cctype>

namespace quorin::base::connection::databaseconnection::chamberaddresscodec {

using domain::types::ChamberProperty;
using domain::types::MacAddress;
using sqlhelper::isSqlValueValid;

namespace {

bool isInteger(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

constexpr qlonglong largestIpV4Number = 0xFFFFFFFFLL;

} // namespace

QVariant addressValue(const QHostAddress& address, ChamberProperty column)
{
    const bool v6Column = column == ChamberProperty::IP_V6_ADDRESS;
    const bool isV6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    // A null address, or one of the other kind, gives the column's NULL, typed as bytes for IPv6
    // and as a 64-bit number for IPv4; e.g. an IPv6 address aimed at the IPv4 column stores NULL.
    if (address.isNull() || v6Column != isV6)
        return v6Column ? QVariant(QVariant::ByteArray) : QVariant(QVariant::LongLong);
    if (!isV6)
        return QVariant::fromValue<qlonglong>(address.toIPv4Address());
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(bytes.c), sizeof(bytes.c));
}

QHostAddress readAddress(const QVariant& v4, const QVariant& v6)
{
    if (isSqlValueValid(v4)) {
        // Values that are not integers, such as the text form of earlier files, are parsed as
        // text; text that does not parse gives a null address.
        if (!isInteger(v4))
            return QHostAddress(v4.toString());
        // A number beyond 32 bits is no IPv4 address; it must not wrap round to another one.
        const qlonglong number = v4.toLongLong();
        // E.g. 4294967296, one past the range, gives a null address rather than 0.0.0.0.
        return number >= 0 && number <= largestIpV4Number ? QHostAddress(static_cast<quint32>(number)) : QHostAddress();
    }
    if (!isSqlValueValid(v6))
        return {};
    constexpr int ipv6Length = 16;
    // Exactly 16 bytes are taken as the raw address; any other blob or text is parsed as the
    // textual form.
    if (v6.userType() == QMetaType::QByteArray && v6.toByteArray().size() == ipv6Length)
        return QHostAddress(reinterpret_cast<const quint8*>(v6.toByteArray().constData()));
    return QHostAddress(v6.toString());
}

std::optional<QVariant> storedAddressValue(const QVariant& given, ChamberProperty column)
{
    const bool v6Column = column == ChamberProperty::IP_V6_ADDRESS;
    // A value isSqlValueValid rejects, or empty text, clears the column rather than being refused.
    if (!isSqlValueValid(given) || (given.userType() == QMetaType::QString && given.toString().isEmpty()))
        return addressValue(QHostAddress(), column);
    // The value is read as if it came from the column being written, so IPv6 text aimed at the
    // IPv4 column parses but fails the kind check below and yields nullopt.
    const QHostAddress address = v6Column ? readAddress(QVariant(), given) : readAddress(given, QVariant());
    const bool isV6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    if (address.isNull() || v6Column != isV6)
        return std::nullopt;
    return addressValue(address, column);
}

MacAddress readMacAddress(const QVariant& value)
{
    if (!isSqlValueValid(value))
        return {};
    constexpr int macLength = 6;
    if (value.userType() == QMetaType::QByteArray && value.toByteArray().size() == macLength)
        return MacAddress::fromBytes(value.toByteArray());
    const QString text = value.toString();
    // Twelve ASCII hexadecimal digits with no separators, e.g. "001A2B3C4D5E", are decoded as six
    // bytes; anything else goes to MacAddress's text parsing.
    const bool bareDigits = text.size() == 2 * macLength && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                                return isxdigit(c.unicode()) != 0 && c.unicode() < 128;
                            });
    return bareDigits ? MacAddress::fromBytes(QByteArray::fromHex(text.toLatin1())) : MacAddress(text);
}

} // namespace quorin::base::connection::databaseconnection::chamberaddresscodec
