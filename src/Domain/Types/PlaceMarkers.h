#pragma once

#include <QString>
#include <QStringList>

namespace quorin::domain::types {

// Fills the place markers of a text (%1 .. %99, also %L1) with arguments the way repeated
// QString::arg() calls do, the lowest marker number taking the first argument, but in one pass
// over the text: a marker inside an argument stays as it is instead of taking a later argument.
QString fillPlaceMarkers(const QString& text, const QStringList& arguments);

} // namespace quorin::domain::types
