#pragma once

#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/Enumerations.h"
#include "Domain/Types/ProtocolEntry.h"
#include "Domain/Types/TimeSpan.h"
#include "Domain/Types/UserId.h"

#include <QList>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of the system log.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IProtocolDatabaseConnection
{
public:
    virtual ~IProtocolDatabaseConnection() = default;

    // A failed write is reported through the error signal.
    virtual void addProtocolEntry(const types::ProtocolEntry& entry) = 0;
    // The entries of the span that the level may see, oldest first.
    virtual QList<types::ProtocolEntry> getProtocolEntries(const types::TimeSpan& span,
                                                           types::UserLevel level) const = 0;
    // The entries of the span written by the user, oldest first.
    virtual QList<types::ProtocolEntry> getProtocolEntries(const types::TimeSpan& span,
                                                           const types::UserId& user) const = 0;
    virtual bool hasProtocolEntries(const types::UserId& user) const = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IProtocolDatabaseConnection, "domain::api::IProtocolDatabaseConnection")
