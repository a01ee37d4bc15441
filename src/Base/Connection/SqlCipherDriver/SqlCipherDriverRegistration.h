#pragma once

// Makes the driver known to Qt SQL as "QSQLCIPHER"; every program calls it once at start.

namespace quorin::base::connection::sqlcipherdriver {

void registerSqlCipherDriver();

}  // namespace quorin::base::connection::sqlcipherdriver
