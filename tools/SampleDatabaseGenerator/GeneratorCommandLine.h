#pragma once

#include "GeneratorOptions.h"

#include <QCoreApplication>

// SampleDatabaseGenerator --schema-version N [--recordsets M] [--recordings K] [--sqlcipher3]
//                         [--odd-names] --config <configuration path> <database path>
class GeneratorCommandLine
{
public:
    // False with `problem` set when the arguments do not describe a run; help and version end
    // the process as usual.
    static bool parse(const QCoreApplication& application, GeneratorOptions& options, QString& problem);
};
