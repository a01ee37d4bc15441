#pragma once

#include <QSqlError>
#include <QString>

// The tool's own messages; flushed at once so that a caller reading the pipe sees progress live.
void writeToConsole(const QString& text);
// A refusal that is not part of the conversion's report.
void writeErrorToConsole(const QString& text);

// What a message names as the reason of a failure: SQLite's words where there are any, never empty.
QString failureReason(const QSqlError& error);
