#pragma once

#include "Domain/Types/DatabaseConnectionError.h"

#include <QtPlugin>

namespace quorin::domain::api {

// The database area of programs with their steps, sections and set points.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository;
// the operations arrive together with the repository. The last virtual operation is always the
// error signal, which the implementing QObject declares in its signals section (moc writes it).
class IProgramDatabaseConnection
{
public:
    virtual ~IProgramDatabaseConnection() = default;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IProgramDatabaseConnection, "domain::api::IProgramDatabaseConnection")
