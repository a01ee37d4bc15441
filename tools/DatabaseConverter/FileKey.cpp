/*
 * Opens the file read-only, asks SalvageCipher what format the passphrase opens, and answers with
 * the raw key for the current format or else with the passphrase unchanged.
 */
#include "FileKey.h"

#include "SalvageCipher.h"

#include <QFile>

QString FileKey::forFile(const QString& path, const QString& passphrase)
{
    QFile file(path);
    QString reason;
    // A file that cannot be opened makes no cipher and so yields the passphrase; the failure
    // reason is not used.
    const std::unique_ptr<SalvageCipher> cipher =
        file.open(QIODevice::ReadOnly) ? SalvageCipher::forFile(file, passphrase.toUtf8(), reason) : nullptr;
    return cipher && cipher->format() == SalvageCipher::Format::SQLCIPHER_4 ? cipher->rawKey() : passphrase;
}
