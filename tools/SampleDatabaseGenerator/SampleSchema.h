#pragma once

#include "TableLayout.h"

#include <QList>

// The tables of the product database through all schema versions, and those of the
// configuration database, in the order in which a generated file creates them.
class SampleSchema
{
public:
    static const QList<TableLayout>& productTables();
    static const QList<TableLayout>& configurationTables();
    // A table whose column names need quoting ("order" is a keyword, one name has a blank).
    static const TableLayout& oddNamesTable();
};
