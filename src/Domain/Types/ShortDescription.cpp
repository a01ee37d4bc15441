#include "Domain/Types/ShortDescription.h"

#include <QCoreApplication>

namespace quorin::domain::types {

QString ShortDescription::toString() const
{
    QString result = QCoreApplication::translate("AlarmShortDescription", text_.toUtf8().constData());
    for (const QVariant& argument : arguments_)
        result = result.arg(argument.toString());
    return result;
}

} // namespace quorin::domain::types
