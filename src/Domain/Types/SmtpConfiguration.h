/*
 * Carries the settings for sending mail (server, port, connection kind, login and sender address)
 * as a plain value. There are no setters, so the fields are fixed when the object is built, and
 * changing one setting means building a new object. Equality compares all six fields, the password
 * included. Q_DECLARE_METATYPE lets the object travel inside a QVariant.
 */
#pragma once

#include "Domain/Types/EnumValues.h"

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// How alarm mails are sent.
class SmtpConfiguration
{
public:
    // The explicit numbers keep each enumerator's int value fixed even if the list is reordered.
    // UNKNOWN_CONNECTION is the connection type of a default-built object.
    enum ConnectionType : int {
        UNKNOWN_CONNECTION = -1,
        UNENCRYPTED = 0,
        SSL = 1,
        STARTTLS = 2,
    };

    SmtpConfiguration() = default;
    SmtpConfiguration(const QString& server, unsigned int port, ConnectionType connectionType,
                      const QString& userName, const QString& password, const QString& sender)
        : server_(server), port_(port), connectionType_(connectionType), userName_(userName), password_(password),
          sender_(sender) {}

    QString getServer() const { return server_; }
    unsigned int getPort() const { return port_; }
    ConnectionType getConnectionType() const { return connectionType_; }
    QString getUserName() const { return userName_; }
    QString getPassword() const { return password_; }
    QString getSender() const { return sender_; }

    friend bool operator==(const SmtpConfiguration& lhs, const SmtpConfiguration& rhs)
    {
        return lhs.server_ == rhs.server_ && lhs.port_ == rhs.port_ && lhs.connectionType_ == rhs.connectionType_
            && lhs.userName_ == rhs.userName_ && lhs.password_ == rhs.password_ && lhs.sender_ == rhs.sender_;
    }
    friend bool operator!=(const SmtpConfiguration& lhs, const SmtpConfiguration& rhs) { return !(lhs == rhs); }

private:
    QString server_;
    unsigned int port_ = 0;
    ConnectionType connectionType_ = UNKNOWN_CONNECTION;
    QString userName_;
    QString password_;
    QString sender_;
};

// UNKNOWN_CONNECTION and STARTTLS are named as EnumRange's two ends, so an enumerator added past
// STARTTLS lies outside them.
template <>
struct EnumValues<SmtpConfiguration::ConnectionType>
    : EnumRange<SmtpConfiguration::ConnectionType, SmtpConfiguration::UNKNOWN_CONNECTION, SmtpConfiguration::STARTTLS> {};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::SmtpConfiguration)
