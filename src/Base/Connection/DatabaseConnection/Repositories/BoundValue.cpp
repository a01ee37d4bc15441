/*
 * Normalises a caller's QVariant in place before it is bound: times become UTC, flags become bool,
 * whole numbers are checked against a range and stored as qlonglong. NULL always passes unchanged,
 * and on a false return the value is left as it was, since each assignment comes only after its
 * checks.
 */
#include "Base/Connection/DatabaseConnection/Repositories/BoundValue.h"

#include <QDateTime>

namespace quorin::base::connection::databaseconnection::boundvalue {

bool toTime(QVariant& value)
{
    if (value.isNull())
        return true;
    const QDateTime time = value.toDateTime();
    if (!time.isValid())
        return false;
    value = time.toUTC();
    return true;
}

bool toFlag(QVariant& value)
{
    if (value.isNull() || value.userType() == QMetaType::Bool)
        return true;
    bool isNumber = false;
    const qlonglong flag = value.toLongLong(&isNumber);
    // Numbers and numeric text both parse, e.g. the text "1" becomes true and 0 becomes false,
    // while 2 or "yes" is refused.
    if (!isNumber || (flag != 0 && flag != 1))
        return false;
    value = flag == 1;
    return true;
}

bool toWholeNumber(QVariant& value, qlonglong least, qlonglong most)
{
    if (value.isNull())
        return true;
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    if (!isNumber || number < least || number > most)
        return false;
    value = number;
    return true;
}

} // namespace quorin::base::connection::databaseconnection::boundvalue
