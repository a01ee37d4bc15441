#pragma once

#include <QVariant>

namespace quorin::base::connection::databaseconnection::boundvalue {

// A caller's value turned into the form the repositories' inserts bind, so that a single-column
// update stores what a whole-row write would. Each returns false when the value cannot be stored
// as given (no time, no whole number, out of the column's range); NULL stays NULL throughout.

// A time, bound in UTC.
bool toTime(QVariant& value);
// A flag: a bool, or the number 0 or 1.
bool toFlag(QVariant& value);
// A whole number from `least` to `most`; text that does not parse as one is refused.
bool toWholeNumber(QVariant& value, qlonglong least, qlonglong most);

} // namespace quorin::base::connection::databaseconnection::boundvalue
