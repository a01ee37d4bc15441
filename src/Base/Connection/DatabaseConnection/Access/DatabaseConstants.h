#pragma once

#include <QString>

namespace quorin::base::connection::databaseconnection {

// The schema version this build writes and expects.
constexpr int databaseSchemaVersionNumber = 19;

// How long a statement waits for a lock that another program holds before it fails as locked.
constexpr int databaseBusyTimeoutMilliseconds = 5000;

// Name of the table that records the schema version of a product database.
extern const QString databaseVersionInfoString;

// Passphrase of the product and configuration databases. Taken from the environment variable
// QUORIN_DATABASE_KEY when it is set, so that installations can move off the shipped default.
// Never log or print it.
QString databasePassphrase();

// The passphrase every installation ships with. Program exchange files are always keyed with it,
// whatever key the product database has, so that they open in any installation. Never log it.
QString shippedPassphrase();

} // namespace quorin::base::connection::databaseconnection
