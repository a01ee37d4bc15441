#pragma once

#include <QString>

// Table and column names read from an old database go into statements as identifiers. Plain
// names are written as they are, so ordinary statements keep their familiar text; anything else
// (keywords such as "order", blanks, quotes) is quoted so that it stays one name.
QString sqlIdentifier(const QString& name);
