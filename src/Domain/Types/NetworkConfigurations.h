/*
 * Holds a host address and a port, with setters and field-wise equality. Two empty classes derive
 * from it, so each remote service's settings get a distinct type while sharing one body.
 */
#pragma once

#include <QHostAddress>
#include <QMetaType>

namespace quorin::domain::types {

// Where a remote service listens. Each service has its own type so that the two settings
// cannot be swapped.
class NetworkConfiguration
{
public:
    NetworkConfiguration() = default;
    NetworkConfiguration(const QHostAddress& address, int port) : address_(address), port_(port) {}

    QHostAddress getAddress() const { return address_; }
    int getPort() const { return port_; }
    void setAddress(const QHostAddress& address) { address_ = address; }
    void setPort(int port) { port_ = port; }

    friend bool operator==(const NetworkConfiguration& lhs, const NetworkConfiguration& rhs)
    {
        return lhs.address_ == rhs.address_ && lhs.port_ == rhs.port_;
    }
    friend bool operator!=(const NetworkConfiguration& lhs, const NetworkConfiguration& rhs) { return !(lhs == rhs); }

private:
    QHostAddress address_;
    // A default-constructed configuration has a null QHostAddress and port 0.
    int port_ = 0;
};

class QuorinNetworkConfiguration : public NetworkConfiguration
{
public:
    using NetworkConfiguration::NetworkConfiguration;
};

class RodovOzeNetworkConfiguration : public NetworkConfiguration
{
public:
    using NetworkConfiguration::NetworkConfiguration;
};

} // namespace quorin::domain::types

// Only the two derived classes are declared as metatypes, so the base class cannot go into a
// QVariant or a queued signal by itself.
Q_DECLARE_METATYPE(quorin::domain::types::QuorinNetworkConfiguration)
Q_DECLARE_METATYPE(quorin::domain::types::RodovOzeNetworkConfiguration)
