#pragma once

#include "Domain/Types/MacAddress.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QHostAddress>
#include <QVariant>

#include <optional>

namespace quorin::base::connection::databaseconnection::chamberaddresscodec {

// The addresses of a chamber as its columns hold them. Each address column holds the address
// only when it is of its kind and is NULL otherwise, so that changing the kind clears the old
// column. The value is in the column's own form, the one converted files hold (IPv4 as its 32-bit
// number, IPv6 as its 16 bytes): only then does the UNIQUE constraint see two chambers on one
// address. Files written by earlier versions of this layer hold the text forms, which are read
// as well.

// The value of the IPv4 or IPv6 address column (`column`) for `address`.
QVariant addressValue(const QHostAddress& address, domain::types::ChamberProperty column);

// The address the two address columns hold; null when they hold none (or a number beyond 32 bits
// in the IPv4 column).
QHostAddress readAddress(const QVariant& v4, const QVariant& v6);

// The value for one address column as a caller gives it (text, number or bytes, or NULL), in
// the column's form; nothing when it is no address of the column's kind.
std::optional<QVariant> storedAddressValue(const QVariant& given, domain::types::ChamberProperty column);

// The MAC address column: the text form, or as converted files hold it, twelve hexadecimal digits
// without separators or six bytes.
domain::types::MacAddress readMacAddress(const QVariant& value);

} // namespace quorin::base::connection::databaseconnection::chamberaddresscodec
