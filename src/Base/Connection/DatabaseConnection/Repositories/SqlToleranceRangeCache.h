#pragma once

#include "Domain/Types/ToleranceRangeHistory.h"

#include <QCache>

namespace quorin::base::connection::databaseconnection {

// Least-recently-used store of the tolerance-range history of a chamber, keyed by chamber id, so
// that a recording that changes its chamber (or a new recording under a reused id) never meets
// another chamber's history; every entry costs 1. Used on the repository's thread only.
class SqlToleranceRangeCache
{
public:
    explicit SqlToleranceRangeCache(int capacity) { histories_.setMaxCost(capacity); }

    bool contains(int chamberId) const { return histories_.contains(chamberId); }
    // A copy of the entry, which becomes the most recently used; an empty history when absent.
    domain::types::ToleranceRangeHistory get(int chamberId);
    void add(int chamberId, const domain::types::ToleranceRangeHistory& history);
    void clear() { histories_.clear(); }
    int size() const { return histories_.size(); }

private:
    QCache<int, domain::types::ToleranceRangeHistory> histories_;
};

} // namespace quorin::base::connection::databaseconnection
