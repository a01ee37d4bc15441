#pragma once

#include <QString>

// The key a conversion opens a file with. SQLCipher derives a key from the passphrase on every open
// and every ATTACH, and one derivation costs as much as copying some 20 MB; derived here once over
// the file's salt and handed over as it stands, the source's key opens the locked source, its
// backup, the attached copy and a new output file alike.
class FileKey
{
public:
    // The key of `path` in SQLCipher's raw form when `passphrase` opens it in the current format;
    // otherwise the passphrase itself, so that an old format, a wrong passphrase or a file that is
    // no database take the paths they always took.
    static QString forFile(const QString& path, const QString& passphrase);
};
