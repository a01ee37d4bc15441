#include "ConsoleOutput.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

void writeToConsole(const QString& text)
{
#ifdef Q_OS_WIN
    // The messages carry their own "\r\n"; in text mode Windows would write "\r\r\n".
    static const bool binary = _setmode(_fileno(stdout), _O_BINARY) != -1;
    Q_UNUSED(binary)
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}
