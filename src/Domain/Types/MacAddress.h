#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// The hardware address of a chamber's network interface as raw bytes; empty means none.
class MacAddress
{
public:
    MacAddress() = default;
    explicit MacAddress(const QString& text);
    explicit MacAddress(const char* text);

    static MacAddress fromBytes(const QByteArray& bytes);

    QByteArray getBytes() const { return bytes_; }
    bool isEmpty() const { return bytes_.isEmpty(); }
    // Lowercase hexadecimal pairs joined by ":"; empty for no address.
    QString toString() const;

    friend bool operator==(const MacAddress& lhs, const MacAddress& rhs) { return lhs.bytes_ == rhs.bytes_; }
    friend bool operator!=(const MacAddress& lhs, const MacAddress& rhs) { return !(lhs == rhs); }

private:
    QByteArray bytes_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::MacAddress)
