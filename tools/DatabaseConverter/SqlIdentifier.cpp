/*
 * Returns a name for use as an SQL identifier. Names made only of ASCII letters, digits and
 * underscores, not starting with a digit and not an SQLite keyword, pass through unchanged; any
 * other name is wrapped in double quotes.
 */
#include "SqlIdentifier.h"

#include <sqlite3.h>

namespace {

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!plain)
            return false;
    }
    const QByteArray latin = name.toLatin1();
    return sqlite3_keyword_check(latin.constData(), latin.size()) == 0;
}

} // namespace

QString sqlIdentifier(const QString& name)
{
    if (isPlainIdentifier(name))
        return name;
    QString escaped = name;
    // Each embedded quote is doubled so that it stays inside the name: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
