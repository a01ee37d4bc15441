#include "Base/Connection/SqlCipherDriver/SqlCipherStatementCache.h"

#include <sqlite3.h>

namespace quorin::base::connection::sqlcipherdriver {

SqlCipherStatementCache::SqlCipherStatementCache(int capacity)
    : capacity_(qMax(0, capacity))
{
}

SqlCipherStatementCache::~SqlCipherStatementCache()
{
    clear();
}

sqlite3_stmt* SqlCipherStatementCache::take(const QString& sql)
{
    // From the back: the most recently used statement is the likeliest to be asked for again.
    for (int i = idle_.size() - 1; i >= 0; --i) {
        if (idle_.at(i).sql == sql) {
            sqlite3_stmt* const statement = idle_.at(i).statement;
            idle_.remove(i);
            return statement;
        }
    }
    return nullptr;
}

void SqlCipherStatementCache::put(const QString& sql, sqlite3_stmt* statement)
{
    if (statement == nullptr) {
        return;
    }
    if (capacity_ == 0) {
        sqlite3_finalize(statement);
        return;
    }
    // An idle statement must hold no read lock and no pointer into values its last user owned.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (idle_.size() == capacity_) {
        sqlite3_finalize(idle_.first().statement);
        idle_.removeFirst();
    }
    idle_.append({sql, statement});
}

void SqlCipherStatementCache::clear()
{
    for (const Entry& entry : qAsConst(idle_)) {
        sqlite3_finalize(entry.statement);
    }
    idle_.clear();
}

int SqlCipherStatementCache::size() const
{
    return idle_.size();
}

int SqlCipherStatementCache::capacity() const
{
    return capacity_;
}

}  // namespace quorin::base::connection::sqlcipherdriver
