#pragma once

#include <QString>

// The tool's own messages; flushed at once so that a caller reading the pipe sees progress live.
void writeToConsole(const QString& text);
