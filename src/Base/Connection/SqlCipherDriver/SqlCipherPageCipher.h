#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

class QIODevice;

namespace quorin::base::connection::sqlcipherdriver {

// Reads the pages of an SQLCipher file without SQLCipher: each page's HMAC is checked and the page
// decrypted here, so that one damaged page costs that page and not the whole file, and page 1 can
// be looked at before SQLite takes its header. Keys are derived as SQLCipher derives them from a
// passphrase (PBKDF2 over the file's 16-byte salt); the current format and the SQLCipher 3 format
// of old files are told apart by which one's HMACs match.
class SqlCipherPageCipher
{
public:
    enum class Format
    {
        SQLCIPHER_4,
        SQLCIPHER_3,
    };

    ~SqlCipherPageCipher();
    SqlCipherPageCipher(const SqlCipherPageCipher&) = delete;
    SqlCipherPageCipher& operator=(const SqlCipherPageCipher&) = delete;

    // The cipher under which pages of `file` verify with `passphrase` (or a raw key "x'…'" with or
    // without its salt); empty, with `reason`, when none does (a wrong passphrase, or a first page
    // whose salt is damaged: they look the same).
    static std::unique_ptr<SqlCipherPageCipher> forFile(QIODevice& file, const QByteArray& passphrase, QString& reason);

    // Why SQLCipher must not read the file at `path`: page 1 verifies under a known format but its
    // header names other pages than that format's. SQLite takes the page size and the reserve from
    // that header, and the cipher then reads and writes past the pages SQLite hands it. Empty when
    // the header fits, and when no page 1 verifies (a wrong key, a damaged first page, no database
    // at all): those fail in SQLCipher as before.
    // At `path` the file is opened and closed here: closing a descriptor drops every POSIX lock the
    // process holds on the file, so a file that SQLite may hold locked is read through `file`.
    static QString headerMismatch(const QString& path, const QByteArray& passphrase);
    static QString headerMismatch(QIODevice& file, const QByteArray& passphrase);
    QString headerMismatch(QIODevice& file) const;
    // Whether page 1 of `file` verifies and marks the file as one in write-ahead-log mode.
    bool namesWriteAheadLog(QIODevice& file) const;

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
    QVector<quint32> damagedPages(QIODevice& file) const;

private:
    struct Settings;
    static const Settings* knownSettings();
    SqlCipherPageCipher(const Settings& settings, const QByteArray& passphrase, const QByteArray& salt);
    bool macOf(quint32 pageNumber, const unsigned char* stored, unsigned char* mac) const;
    // The 100 bytes of SQLite's header on page 1, decrypted; empty when page 1 does not verify.
    QByteArray firstPageHeader(QIODevice& file) const;

    const Settings& settings_;
    // The page key and the HMAC key; wiped when the object goes.
    QByteArray key_;
    QByteArray macKey_;
    const QByteArray salt_;
};

}  // namespace quorin::base::connection::sqlcipherdriver
