#pragma once

#include "Domain/Types/DatabaseConnectionError.h"

#include <QtPlugin>

namespace quorin::domain::api {

// The database area of alarms and the signals they concern.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository;
// the operations arrive together with the repository. The last virtual operation is always the
// error signal, which the implementing QObject declares in its signals section (moc writes it).
class IAlarmDatabaseConnection
{
public:
    virtual ~IAlarmDatabaseConnection() = default;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IAlarmDatabaseConnection, "domain::api::IAlarmDatabaseConnection")
