#include "Base/Connection/DatabaseConnection/Repositories/SqlToleranceRangeCache.h"

namespace quorin::base::connection::databaseconnection {

domain::types::ToleranceRangeHistory SqlToleranceRangeCache::get(int recordingId)
{
    const domain::types::ToleranceRangeHistory* history = histories_.object(recordingId);
    return history != nullptr ? *history : domain::types::ToleranceRangeHistory();
}

void SqlToleranceRangeCache::add(int recordingId, const domain::types::ToleranceRangeHistory& history)
{
    histories_.insert(recordingId, new domain::types::ToleranceRangeHistory(history), 1);
}

} // namespace quorin::base::connection::databaseconnection
