#pragma once

#include <QMetaType>

namespace quorin::domain::types {

// Carried by the error signal of every connection and repository; the numbers are stored nowhere
// but are kept fixed so that log lines stay comparable across versions.
enum class DatabaseConnectionError {
    CONNECTION_NOT_SET = 0,
    DRIVER_NOT_VALID = 1,
    DATABASE_NOT_OPENED = 2,
    // 3 is reserved: nothing emits it.
    TABLE_MISSING = 4,
    EXECUTION_FAILED = 5,
    PREPARATION_FAILED = 6,
    RESULT_NOT_ACTIVE = 7,
    UNEXPECTED_RESULT = 8,
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::DatabaseConnectionError)
