/*
 * Prepares record-set values for writing. It maps a recording's signal ids to value columns
 * together with each signal's digital flag and unit. It turns a signal value into the double to
 * store: NaN for no value, 0 or 1 for a digital signal, otherwise the value converted into the
 * signal's unit. It checks and normalises the fixed properties before binding them, and reads
 * stored column numbers back as well as rendering stored values as SQL text.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetValueChecks.h"

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/DatabaseConnection/Repositories/BoundValue.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"

#include <cmath>
#include <limits>

namespace quorin::base::connection::databaseconnection::recordsetvaluechecks {

using domain::types::RecordsetProperty;
using domain::types::SignalValuePair;
using domain::types::Unit;
using domain::types::UnitValue;

namespace {

// A number that a value of a record set carries, if it carries one: the forms values are made in
// are read directly, for they pass here millions of times in a bulk insert.
bool numberOf(const QVariant& value, double& number, float& asFloat)
{
    switch (value.userType()) {
    case QMetaType::Float:
        asFloat = *static_cast<const float*>(value.constData());
        number = asFloat;
        return true;
    case QMetaType::Double:
        number = *static_cast<const double*>(value.constData());
        asFloat = static_cast<float>(number);
        return true;
    default: {
        bool isNumber = false;
        // Other types count only when QVariant can convert them to a double.
        number = value.toDouble(&isNumber);
        asFloat = value.toFloat();
        return isNumber;
    }
    }
}

} // namespace

ValueTargets valueTargetsOf(const RecordingSignalColumns& mapping)
{
    ValueTargets targets;
    for (auto it = mapping.columnOfSignal.cbegin(); it != mapping.columnOfSignal.cend(); ++it) {
        // Every mapped signal gets a target, even one missing from signalMap.
        ValueTarget& target = targets[it.key()];
        target.column = it.value();
        const auto signal = mapping.signalMap.constFind(it.key());
        // An unknown signal keeps the default digital flag and unit, and storedValue() then keeps
        // the value in its given unit.
        target.known = signal != mapping.signalMap.cend();
        if (target.known) {
            target.digital = signal->isDigitalSignal();
            target.unit = signal->getUnit();
        }
    }
    return targets;
}

bool storedValue(const SignalValuePair& pair, const ValueTarget& target, double& stored)
{
    const UnitValue& given = pair.getValue();
    if (!given.isValid()) {
        // A value without content is stored as NaN and still counts as accepted.
        stored = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    double number = 0;
    float asFloat = 0;
    // Text that is not a number, and NaN or infinite numbers, are refused.
    if (!numberOf(given.getValue(), number, asFloat) || !std::isfinite(number))
        return false;
    // Digital values arrive as bools (as the reads give them) whatever the signal's unit says.
    if (target.known && target.digital) {
        // Any non-zero number is stored as 1: 2.5 gives 1.0, -0.0 gives 0.0.
        stored = number != 0.0 ? 1.0 : 0.0;
        return true;
    }
    // The conversion works on the float form, so the stored double carries float precision.
    const float converted = Unit::convert(given.getUnit(), target.known ? target.unit : given.getUnit(), asFloat);
    // A result the conversion leaves infinite or NaN is refused rather than stored.
    if (!std::isfinite(converted))
        return false;
    stored = converted;
    return true;
}

bool boundPropertyValue(RecordsetProperty property, QVariant& value)
{
    constexpr qlonglong intMin = std::numeric_limits<int>::min();
    constexpr qlonglong intMax = std::numeric_limits<int>::max();
    switch (property) {
    case RecordsetProperty::RECORD_TIME:
        return boundvalue::toTime(value);
    case RecordsetProperty::CAMERA_IMAGE_PATH:
        // An empty path is no image, as the inserts write it.
        if (!value.isNull() && value.toString().isEmpty())
            value = QVariant(QVariant::String);
        return true;
    case RecordsetProperty::IS_RETRIEVED_FROM_CHAMBER:
        return boundvalue::toFlag(value);
    case RecordsetProperty::ID:
        // Record-set ids must be positive; recording ids must also fit an int.
        return boundvalue::toWholeNumber(value, 1, std::numeric_limits<qlonglong>::max());
    case RecordsetProperty::RECORDING_ID:
        return boundvalue::toWholeNumber(value, 1, intMax);
    case RecordsetProperty::ALARM_TYPE:
    case RecordsetProperty::CHAMBER_MODE:
        return boundvalue::toWholeNumber(value, intMin, intMax);
    // Signal values are not fixed properties and are refused here.
    case RecordsetProperty::SIGNAL_N:
        return false;
    }
    return false;
}

std::optional<int> valueColumnNumber(const QVariant& stored)
{
    // Only integer types count: a stored "3" as text, or 3.0 as a real, gives no column.
    switch (stored.userType()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        break;
    default:
        return std::nullopt;
    }
    bool isNumber = false;
    const qlonglong number = stored.toLongLong(&isNumber);
    // Numbers outside 1 to SchemaNames::nSignalsMax() give no column.
    if (!isNumber || number < 1 || number > SchemaNames::nSignalsMax())
        return std::nullopt;
    return static_cast<int>(number);
}

QString storedText(const QVariant& stored)
{
    if (!sqlhelper::isSqlValueValid(stored))
        return QStringLiteral("NULL");
    if (stored.userType() == QMetaType::QString)
        return QLatin1Char('\'') + stored.toString() + QLatin1Char('\'');
    if (stored.userType() == QMetaType::QByteArray)
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(stored.toByteArray().toHex()));
    return stored.toString();
}

} // namespace quorin::base::connection::databaseconnection::recordsetvaluechecks
