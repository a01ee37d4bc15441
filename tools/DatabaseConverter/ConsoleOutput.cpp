/*
 * Writes UTF-8 text to standard output or error, flushing each message, and picks the most
 * specific text a QSqlError carries.
 */
#include "ConsoleOutput.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void writeTo(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    // The messages carry their own "\r\n"; in text mode Windows would write "\r\r\n".
    _setmode(_fileno(stream), _O_BINARY);
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void writeToConsole(const QString& text)
{
    writeTo(stdout, text);
}

void writeErrorToConsole(const QString& text)
{
    writeTo(stderr, text);
}

QString failureReason(const QSqlError& error)
{
    // Tried in this order: database text, driver text, native error code, then a fixed phrase.
    if (!error.databaseText().isEmpty())
        return error.databaseText();
    if (!error.driverText().isEmpty())
        return error.driverText();
    if (!error.nativeErrorCode().isEmpty())
        return QStringLiteral("SQLite error %1").arg(error.nativeErrorCode());
    return QStringLiteral("no reason was given");
}
