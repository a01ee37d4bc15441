#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordingSignalsAndColumnNamesCache.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/SignalValuePair.h"
#include "Domain/Types/Unit.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorin::base::connection::databaseconnection::recordsetvaluechecks {

// What the record-set repository accepts into its columns and makes of what it reads back: the
// checks themselves, with no connection and no log; the repository reports what they refuse.

// How a mapped signal's value is written: its column, and whether the configuration knows
// the signal, as digital or in which unit.
struct ValueTarget
{
    int column = 0;
    bool known = false;
    bool digital = false;
    domain::types::Unit::UnitId unit = domain::types::Unit::INVALID_UNIT;
};
using ValueTargets = QHash<int, ValueTarget>;

// The target of every signal the mapping names, keyed by signal id.
ValueTargets valueTargetsOf(const RecordingSignalColumns& mapping);

// What a value column holds for a pair: the value in the unit of the column's signal, a digital
// value as 0 or 1, a missing value as NULL (NaN here). False when the value cannot be expressed
// that way (a unit of another kind, no number, beyond a float), which the engine would otherwise
// store as NULL.
bool storedValue(const domain::types::SignalValuePair& pair, const ValueTarget& target, double& stored);

// The value setProperty binds for a property, in the form the inserts write it; false when the
// value cannot be stored as given.
bool boundPropertyValue(domain::types::RecordsetProperty property, QVariant& value);

// The number of a value column, 1 to 48, as SQLite stores it: an integer. A fraction is no column
// (rounded it would read another signal's values), nor is text that did not read as an integer.
std::optional<int> valueColumnNumber(const QVariant& stored);

// A stored value for a log line: quoted when it is text, so that '12' and 12 differ.
QString storedText(const QVariant& stored);

} // namespace quorin::base::connection::databaseconnection::recordsetvaluechecks
