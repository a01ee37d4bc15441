/*
 * Looks up and stores per-chamber tolerance-range histories in a QCache.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlToleranceRangeCache.h"

namespace quorin::base::connection::databaseconnection {

domain::types::ToleranceRangeHistory SqlToleranceRangeCache::get(int chamberId)
{
    const domain::types::ToleranceRangeHistory* history = histories_.object(chamberId);
    return history != nullptr ? *history : domain::types::ToleranceRangeHistory();
}

void SqlToleranceRangeCache::add(int chamberId, const domain::types::ToleranceRangeHistory& history)
{
    // QCache owns the heap copy and deletes it at once if its cost exceeds the capacity.
    histories_.insert(chamberId, new domain::types::ToleranceRangeHistory(history), 1);
}

} // namespace quorin::base::connection::databaseconnection
