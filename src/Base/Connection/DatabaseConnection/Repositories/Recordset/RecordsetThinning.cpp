/*
 * Picks evenly spread positions for thinned reads and maps them onto a given list of rows, or
 * builds a run of consecutive rows.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetThinning.h"

#include <algorithm>

namespace quorin::base::connection::databaseconnection {

QVector<qint64> thinnedRowIndices(qint64 n, qint64 maxCount)
{
    QVector<qint64> indices;
    if (n <= 0)
        return indices;
    // A maxCount below 1, or one covering every row, means no thinning at all.
    const qint64 taken = (maxCount < 1 || maxCount >= n) ? n : maxCount;
    indices.reserve(static_cast<int>(taken));
    if (taken == n) {
        for (qint64 i = 0; i < n; ++i)
            indices.append(i);
    } else if (taken == 1) {
        indices.append(0);
    } else {
        // k * (n - 1) stays below 2^63 for any count a recording can hold.
        for (qint64 k = 0; k < taken; ++k)
            indices.append(k * (n - 1) / (taken - 1));
    }
    return indices;
}

QVector<int> thinnedOf(const QVector<int>& rows, long long maxCount)
{
    const QVector<qint64> positions = thinnedRowIndices(rows.size(), maxCount);
    QVector<int> picked;
    picked.reserve(positions.size());
    for (const qint64 position : positions)
        picked.append(rows.at(static_cast<int>(position)));
    return picked;
}

QVector<int> stretch(int first, int end)
{
    QVector<int> rows;
    rows.reserve(std::max(0, end - first));
    for (int row = first; row < end; ++row)
        rows.append(row);
    return rows;
}

} // namespace quorin::base::connection::databaseconnection
