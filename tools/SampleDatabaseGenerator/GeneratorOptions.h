#pragma once

#include <QString>

// What one run of the generator writes.
struct GeneratorOptions
{
    int schemaVersion = 0;
    int recordsets = 100;
    int recordings = 3;
    bool sqlcipher3Format = false;
    bool oddNames = false;
    QString configurationPath;
    QString databasePath;
};
