#pragma once

#include <QVector>

namespace quorin::base::connection::databaseconnection {

// Which of n rows an evenly thinned read takes: with maxCount below 1 or at least n every row,
// else maxCount rows at floor(k * (n - 1) / (maxCount - 1)), so first and last are always in;
// maxCount 1 takes the first row. Every read that thins asks this one function.
QVector<qint64> thinnedRowIndices(qint64 n, qint64 maxCount);

// Of `rows` (in time order), those a read thinned to maxCount takes.
QVector<int> thinnedOf(const QVector<int>& rows, long long maxCount);

// The rows first to end - 1, in order.
QVector<int> stretch(int first, int end);

} // namespace quorin::base::connection::databaseconnection
