#pragma once

// Idle compiled statements of one connection, so that a text prepared again skips compilation.

#include <QString>
#include <QVector>

struct sqlite3_stmt;

namespace quorin::base::connection::sqlcipherdriver {

class SqlCipherStatementCache
{
public:
    static constexpr int DEFAULT_CAPACITY = 64;

    explicit SqlCipherStatementCache(int capacity = DEFAULT_CAPACITY);
    ~SqlCipherStatementCache();

    // Hands out an idle statement compiled from sql, or nullptr; the caller owns it until put() back.
    sqlite3_stmt* take(const QString& sql);
    // Takes ownership: resets the statement and unbinds it; beyond capacity the least recently used goes.
    void put(const QString& sql, sqlite3_stmt* statement);
    void clear();

    int size() const;
    int capacity() const;

private:
    struct Entry
    {
        QString sql;
        sqlite3_stmt* statement;
    };

    // Least recently used first. Small and bounded, so a scan costs less than keeping a hash in step.
    QVector<Entry> idle_;
    const int capacity_;

    Q_DISABLE_COPY(SqlCipherStatementCache)
};

}  // namespace quorin::base::connection::sqlcipherdriver
