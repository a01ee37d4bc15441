#pragma once

#include <QVector>

namespace quorin::base::connection::databaseconnection {

// Which of n rows an evenly thinned read takes: with maxCount below 1 or at least n every row,
// else maxCount rows at floor(k * (n - 1) / (maxCount - 1)), so first and last are always in;
// maxCount 1 takes the first row. Every read that thins asks this one function.
QVector<qint64> thinnedRowIndices(qint64 n, qint64 maxCount);

} // namespace quorin::base::connection::databaseconnection
