#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

class QFile;

// Reads the pages of an SQLCipher file without SQLCipher: each page's HMAC is checked and the page
// decrypted here, so that one damaged page costs that page and not the whole file. Keys are derived
// as SQLCipher derives them from a passphrase (PBKDF2 over the file's 16-byte salt); the current
// format and the SQLCipher 3 format of old files are told apart by which one's HMACs match.
class SalvageCipher
{
public:
    enum class Format
    {
        SQLCIPHER_4,
        SQLCIPHER_3,
    };

    ~SalvageCipher();
    SalvageCipher(const SalvageCipher&) = delete;
    SalvageCipher& operator=(const SalvageCipher&) = delete;

    // The cipher under which pages of `file` verify with `passphrase`; empty, with `reason`, when
    // none does (a wrong passphrase, or a first page whose salt is damaged: they look the same).
    static std::unique_ptr<SalvageCipher> forFile(QFile& file, const QByteArray& passphrase, QString& reason);

    Format format() const;
    int pageSize() const;
    // The page key with the file's salt in the form SQLCipher takes as a key as it stands: it opens
    // the file, its copies and new files under the same salt without deriving the key again.
    QString rawKey() const;
    int reservedBytes() const;

    // Whether the stored page `pageNumber` (1-based, pageSize() bytes) is intact: its HMAC matches.
    bool verify(quint32 pageNumber, const unsigned char* stored) const;
    // Verifies and decrypts `stored` into `plain` (both pageSize() bytes). A page that fails its
    // HMAC gives false and zeros.
    bool decrypt(quint32 pageNumber, const unsigned char* stored, unsigned char* plain) const;

    // The numbers of the pages of `file` that fail their HMAC, read in order and never decrypted.
    QVector<quint32> damagedPages(QFile& file) const;

private:
    struct Settings;
    static const Settings* knownSettings();
    SalvageCipher(const Settings& settings, const QByteArray& passphrase, const QByteArray& salt);
    bool macOf(quint32 pageNumber, const unsigned char* stored, unsigned char* mac) const;

    const Settings& settings_;
    // The page key and the HMAC key; wiped when the object goes.
    QByteArray key_;
    QByteArray macKey_;
    const QByteArray salt_;
};
