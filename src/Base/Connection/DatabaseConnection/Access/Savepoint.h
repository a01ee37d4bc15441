#pragma once

#include "Domain/Api/ISqlConnection.h"

#include <functional>

namespace quorin::base::connection::databaseconnection {

// A change of several statements that depend on each other's results (an insert whose new id
// the next statements need) as one transaction: a savepoint, released by commit() and rolled back
// when the object goes without one. Inside a transaction of the caller's it is a savepoint of that
// transaction; executeTransaction() calls among the steps nest inside it.
class Savepoint
{
public:
    explicit Savepoint(domain::api::ISqlConnection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // False when the savepoint could not be opened; nothing may be written then.
    bool isOpen() const;
    // Releases the savepoint; a release that fails (another connection still reading keeps the
    // outermost one from committing) rolls everything back and answers false.
    bool commit();

    // Runs `steps` inside a savepoint and commits when they all succeeded.
    static bool run(domain::api::ISqlConnection& connection, const std::function<bool()>& steps);

private:
    bool runStatement(const char* text);
    void rollBack();

    domain::api::ISqlConnection& connection_;
    bool open_ = false;
};

} // namespace quorin::base::connection::databaseconnection
