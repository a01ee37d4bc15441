#pragma once

#include "Domain/Api/ISqlConnection.h"

#include <functional>

namespace quorin::base::connection::databaseconnection {

// Runs steps that depend on each other's results (an insert whose new id the next statements
// need) as one transaction: a savepoint around them, released when every step succeeded and rolled
// back otherwise. executeTransaction() calls among the steps nest inside it as savepoints.
class WriteTransaction
{
public:
    static bool run(domain::api::ISqlConnection& connection, const std::function<bool()>& steps);
};

} // namespace quorin::base::connection::databaseconnection
