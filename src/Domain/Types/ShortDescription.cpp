#include "Domain/Types/ShortDescription.h"

#include "Domain/Types/PlaceMarkers.h"

#include <QCoreApplication>

namespace quorin::domain::types {

QString ShortDescription::toString() const
{
    QStringList arguments;
    for (const QVariant& argument : arguments_)
        arguments.append(argument.toString());
    // Chamber and signal names may hold "%1" themselves; they are filled in, never filled.
    return fillPlaceMarkers(QCoreApplication::translate("AlarmShortDescription", text_.toUtf8().constData()),
                            arguments);
}

} // namespace quorin::domain::types
