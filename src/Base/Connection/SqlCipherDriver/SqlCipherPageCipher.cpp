/*
 * Checks and decrypts SQLCipher pages with OpenSSL, outside SQLite. forFile reads the salt from
 * the first 16 bytes and tries each entry of the settings table until some page's HMAC matches
 * under the keys derived for it; the resulting cipher then serves verify, decrypt, damagedPages
 * and the checks on page 1's header. Every cipher keeps a reference into the static settings
 * table, so its settings outlive it, and it wipes both derived keys when destroyed. decrypt always
 * verifies first, so no page is decrypted unless its HMAC matches.
 */
#include "Base/Connection/SqlCipherDriver/SqlCipherPageCipher.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace quorin::base::connection::sqlcipherdriver {

namespace {

// Sizes in bytes: the file salt, the AES-256 key and HMAC key, and the CBC IV kept in each page's
// reserved tail.
constexpr int saltSize = 16;
constexpr int keySize = 32;
constexpr int ivSize = 16;
// The mask is XORed into every salt byte to get the HMAC key's salt; the iteration count is for
// deriving the HMAC key from the page key.
constexpr unsigned char macSaltMask = 0x3a;
constexpr int macKeyIterations = 2;
// SQLite's own header text stands where the salt is stored on page 1.
constexpr char sqliteHeader[saltSize] = "SQLite format 3";
// How many pages are tried when page 1 itself does not verify.
constexpr quint32 pagesTriedForFormat = 16;
// Where page 1's header keeps the page size (two bytes, big-endian; 1 stands for 65536) and the
// number of bytes reserved at the end of every page.
constexpr int pageSizeOffset = 16;
// The reserve is one unsigned byte, so a header can name 0 to 255 reserved bytes.
constexpr int reservedBytesOffset = 20;
// The file format versions for writing and reading: 2 for a database in write-ahead-log mode.
constexpr int writeVersionOffset = 18;
// Both the write and the read version byte must hold this value for namesWriteAheadLog to report
// the log mode.
constexpr char walFormat = 2;
// SQLite's database header is the first 100 bytes of page 1, after decryption.
constexpr int headerSize = 100;

// "x'" and 64 hex digits is a key itself, as SQLCipher reads a key so written; 32 more digits are
// the salt that goes with it.
bool isRawKey(const QByteArray& passphrase, int hexDigits)
{
    // mid(2, size - 3) drops the leading "x'" and the closing quote; with 64 digits the size must
    // be 67, with 96 digits 99.
    const QByteArray digits = passphrase.mid(2, passphrase.size() - 3);
    return passphrase.size() == hexDigits + 3 && passphrase.toLower().startsWith("x'") && passphrase.endsWith('\'')
        && std::all_of(digits.cbegin(), digits.cend(), [](char digit) {
               return std::isxdigit(static_cast<unsigned char>(digit)) != 0;
           });
}

// Only a 96-digit raw key carries its own salt, taken from digits 64 to 95; a passphrase or
// 64-digit key uses the salt read from the file.
QByteArray saltFor(const QByteArray& passphrase, const QByteArray& fileSalt)
{
    return isRawKey(passphrase, 2 * (keySize + saltSize)) ? QByteArray::fromHex(passphrase.mid(2 + 2 * keySize, 2 * saltSize))
                                                         : fileSalt;
}

} // namespace

// One row of the format table: the page layout, the HMAC length, the PBKDF2 iteration count, and
// the digest used for PBKDF2 and the HMAC.
struct SqlCipherPageCipher::Settings
{
    Format format;
    int pageSize;
    int reservedBytes;
    int macSize;
    int iterations;
    const EVP_MD* (*digest)();
};

SqlCipherPageCipher::SqlCipherPageCipher(const Settings& settings, const QByteArray& passphrase, const QByteArray& salt)
    : settings_(settings), key_(keySize, '\0'), macKey_(keySize, '\0'), salt_(saltFor(passphrase, salt))
{
    // A raw key's first 64 hex digits are the page key itself, so PBKDF2 is skipped; the 256000 or
    // 64000 iterations run only for a passphrase.
    if (isRawKey(passphrase, 2 * keySize) || isRawKey(passphrase, 2 * (keySize + saltSize))) {
        key_ = QByteArray::fromHex(passphrase.mid(2, 2 * keySize));
    } else {
        PKCS5_PBKDF2_HMAC(passphrase.constData(), passphrase.size(), reinterpret_cast<const unsigned char*>(salt_.constData()),
                          saltSize, settings_.iterations, settings_.digest(), keySize,
                          reinterpret_cast<unsigned char*>(key_.data()));
    }
    // The HMAC key is always derived from the page key, even for a raw key, so a raw key written
    // by rawKey gives the same HMAC key as the passphrase did.
    QByteArray macSalt = salt_;
    for (char& byte : macSalt)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ macSaltMask);
    PKCS5_PBKDF2_HMAC(key_.constData(), keySize, reinterpret_cast<const unsigned char*>(macSalt.constData()), saltSize,
                      macKeyIterations, settings_.digest(), keySize, reinterpret_cast<unsigned char*>(macKey_.data()));
}

SqlCipherPageCipher::~SqlCipherPageCipher()
{
    OPENSSL_cleanse(key_.data(), static_cast<size_t>(key_.size()));
    OPENSSL_cleanse(macKey_.data(), static_cast<size_t>(macKey_.size()));
}

// 64 hex digits of key, then 32 of salt: fed back to the constructor, the 96-digit form gives the
// same key and salt whatever salt the file holds.
QString SqlCipherPageCipher::rawKey() const
{
    return QStringLiteral("x'%1%2'").arg(QString::fromLatin1(key_.toHex()), QString::fromLatin1(salt_.toHex()));
}

std::unique_ptr<SqlCipherPageCipher> SqlCipherPageCipher::forFile(QIODevice& file, const QByteArray& passphrase, QString& reason)
{
    const qint64 size = file.size();
    // Files under 1024 bytes, the smallest page size in the table, are refused before any key is
    // derived.
    if (!file.seek(0) || size < 1024) {
        reason = QStringLiteral("it is too short to be a database");
        return nullptr;
    }
    const QByteArray salt = file.read(saltSize);
    // The table ends at the row whose page size is 0, and its order sets which format wins when
    // both would fit.
    for (const Settings* settings = knownSettings(); settings->pageSize != 0; ++settings) {
        // A file whose size is not a whole number of pages cannot be in this format: a 5120-byte
        // file skips the 4096-byte format and tries only the 1024-byte one, on 5 pages.
        if (size % settings->pageSize != 0)
            continue;
        std::unique_ptr<SqlCipherPageCipher> cipher(new SqlCipherPageCipher(*settings, passphrase, salt));
        const quint32 pages = static_cast<quint32>(size / settings->pageSize);
        QByteArray page(settings->pageSize, '\0');
        // At most 16 pages are tried, so a damaged page 1 with an intact salt is still recognised
        // by a later page; the first page that verifies settles the format.
        for (quint32 pageNumber = 1; pageNumber <= qMin(pages, pagesTriedForFormat); ++pageNumber) {
            if (file.seek(qint64(pageNumber - 1) * settings->pageSize) && file.read(page.data(), page.size()) == page.size()
                && cipher->verify(pageNumber, reinterpret_cast<const unsigned char*>(page.constData())))
                return cipher;
        }
    }
    reason = QStringLiteral("no page opens with the passphrase: the passphrase is wrong, or the first page, which "
                            "holds the salt of the keys, is damaged");
    return nullptr;
}

SqlCipherPageCipher::Format SqlCipherPageCipher::format() const
{
    return settings_.format;
}

int SqlCipherPageCipher::pageSize() const
{
    return settings_.pageSize;
}

int SqlCipherPageCipher::reservedBytes() const
{
    return settings_.reservedBytes;
}

bool SqlCipherPageCipher::macOf(quint32 pageNumber, const unsigned char* stored, unsigned char* mac) const
{
    // The MAC covers the encrypted content and the IV, then the page number (little-endian).
    const int start = pageNumber == 1 ? saltSize : 0;
    // Page 1's first 16 bytes are the salt and are left out. For 4096-byte pages with 80 reserved,
    // page 1 covers 4016 bytes and any other page 4032, ending where the stored MAC begins.
    const int covered = settings_.pageSize - settings_.reservedBytes + ivSize - start;
    // Large enough for the largest SQLite page plus the four page-number bytes.
    unsigned char input[65536 + 4];
    std::memcpy(input, stored + start, static_cast<size_t>(covered));
    for (int byte = 0; byte < 4; ++byte)
        input[covered + byte] = static_cast<unsigned char>(pageNumber >> (8 * byte));
    unsigned int macLength = 0;
    // A digest whose length differs from the format's MAC size counts as a failure, so the
    // comparison in verify never reads past the computed MAC.
    return HMAC(settings_.digest(), macKey_.constData(), keySize, input, static_cast<size_t>(covered + 4), mac, &macLength)
        && static_cast<int>(macLength) == settings_.macSize;
}

bool SqlCipherPageCipher::verify(quint32 pageNumber, const unsigned char* stored) const
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    // The stored MAC follows the IV: at offset 4032 for 64 bytes in the 4096-byte format, and at
    // 992 for 20 bytes in the 1024-byte format, whose last 12 bytes stay unused.
    const unsigned char* storedMac = stored + settings_.pageSize - settings_.reservedBytes + ivSize;
    return macOf(pageNumber, stored, mac) && CRYPTO_memcmp(mac, storedMac, static_cast<size_t>(settings_.macSize)) == 0;
}

bool SqlCipherPageCipher::decrypt(quint32 pageNumber, const unsigned char* stored, unsigned char* plain) const
{
    const size_t pageSize = static_cast<size_t>(settings_.pageSize);
    // The output is zeroed before verifying, so a page that fails its HMAC still leaves defined
    // bytes.
    std::memset(plain, 0, pageSize);
    if (!verify(pageNumber, stored))
        return false;
    const int start = pageNumber == 1 ? saltSize : 0;
    // The encrypted span runs from the end of the salt, or the page start, to the IV; 4000 bytes
    // on page 1 at 4096/80. Padding is off, so this span must be whole 16-byte blocks.
    const int length = settings_.pageSize - settings_.reservedBytes - start;
    const unsigned char* iv = stored + settings_.pageSize - settings_.reservedBytes;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int finalWritten = 0;
    const bool decrypted = context
        && EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                              reinterpret_cast<const unsigned char*>(key_.constData()), iv)
        && EVP_CIPHER_CTX_set_padding(context, 0)
        && EVP_DecryptUpdate(context, plain + start, &written, stored + start, length)
        && EVP_DecryptFinal_ex(context, plain + start + written, &finalWritten) && written + finalWritten == length;
    EVP_CIPHER_CTX_free(context);
    if (!decrypted) {
        // A half-decrypted page is wiped rather than left in the caller's buffer.
        OPENSSL_cleanse(plain, pageSize);
        return false;
    }
    // The salt's place on page 1 gets SQLite's header text, as SQLite expects a plain database to
    // begin.
    if (pageNumber == 1)
        std::memcpy(plain, sqliteHeader, saltSize);
    // The reserved tail as stored: SQLite skips it, and the IV in it is no secret.
    std::memcpy(plain + length + start, stored + length + start, static_cast<size_t>(settings_.reservedBytes));
    return true;
}

QString SqlCipherPageCipher::headerMismatch(const QString& path, const QByteArray& passphrase)
{
    QFile file(path);
    // A file that cannot be opened gives no mismatch and is left for SQLCipher to refuse.
    return file.open(QIODevice::ReadOnly) ? headerMismatch(file, passphrase) : QString();
}

QString SqlCipherPageCipher::headerMismatch(QIODevice& file, const QByteArray& passphrase)
{
    QString noCipher;
    const std::unique_ptr<SqlCipherPageCipher> cipher = forFile(file, passphrase, noCipher);
    // Without a verifying cipher the answer is empty, since the header cannot be read.
    return cipher ? cipher->headerMismatch(file) : QString();
}

QString SqlCipherPageCipher::headerMismatch(QIODevice& file) const
{
    const QByteArray header = firstPageHeader(file);
    if (header.isEmpty())
        return QString();
    const auto byteAt = [&header](int offset) { return static_cast<unsigned char>(header.at(offset)); };
    // Two bytes, big-endian: 0x10 0x00 gives 4096; the value 1 stands for 65536, which two bytes
    // cannot hold.
    const int namedPageSize = byteAt(pageSizeOffset) << 8 | byteAt(pageSizeOffset + 1);
    const int pageSize = namedPageSize == 1 ? 65536 : namedPageSize;
    const int reservedBytes = byteAt(reservedBytesOffset);
    if (pageSize != settings_.pageSize)
        return QStringLiteral("page 1 names %1-byte pages where its cipher's pages are %2 bytes")
            .arg(pageSize)
            .arg(settings_.pageSize);
    // A larger reserve only leaves bytes unused (a file keyed in the current format that switched
    // to SQLCipher 3's settings afterwards keeps 80); a smaller one puts rows where the cipher
    // keeps its IV and HMAC.
    if (reservedBytes < settings_.reservedBytes)
        return QStringLiteral("page 1 reserves %1 bytes a page where its cipher needs %2")
            .arg(reservedBytes)
            .arg(settings_.reservedBytes);
    return QString();
}

bool SqlCipherPageCipher::namesWriteAheadLog(QIODevice& file) const
{
    const QByteArray header = firstPageHeader(file);
    // Both the write and the read version must be 2; a file with only one of them at 2 is not
    // reported.
    return !header.isEmpty() && header.at(writeVersionOffset) == walFormat && header.at(writeVersionOffset + 1) == walFormat;
}

QByteArray SqlCipherPageCipher::firstPageHeader(QIODevice& file) const
{
    QByteArray stored(settings_.pageSize, '\0');
    QByteArray plain(settings_.pageSize, '\0');
    const bool read = file.seek(0) && file.read(stored.data(), stored.size()) == stored.size()
        && decrypt(1, reinterpret_cast<const unsigned char*>(stored.constData()), reinterpret_cast<unsigned char*>(plain.data()));
    // Only the 100-byte header leaves this method; the decrypted copy of the whole page is wiped
    // before returning.
    const QByteArray header = read ? plain.left(headerSize) : QByteArray();
    OPENSSL_cleanse(plain.data(), static_cast<size_t>(plain.size()));
    return header;
}

QVector<quint32> SqlCipherPageCipher::damagedPages(QIODevice& file) const
{
    QVector<quint32> damaged;
    if (!file.seek(0))
        return damaged;
    QByteArray page(settings_.pageSize, '\0');
    quint32 pageNumber = 0;
    for (;;) {
        const qint64 read = file.read(page.data(), page.size());
        // The loop ends at the end of the file or on a read error; pages already counted keep
        // their numbers.
        if (read <= 0)
            break;
        ++pageNumber;
        // A short last page counts as damaged, so a file cut mid-page reports that page's number.
        if (read != page.size() || !verify(pageNumber, reinterpret_cast<const unsigned char*>(page.constData())))
            damaged.append(pageNumber);
    }
    return damaged;
}

const SqlCipherPageCipher::Settings* SqlCipherPageCipher::knownSettings()
{
    // SQLCipher 4's defaults, then SQLCipher 3's (the files that need "PRAGMA cipher_migrate").
    // The reserve holds the IV and the HMAC, rounded up to whole cipher blocks.
    static const SqlCipherPageCipher::Settings settings[] = {
        {SqlCipherPageCipher::Format::SQLCIPHER_4, 4096, 80, 64, 256000, &EVP_sha512},
        {SqlCipherPageCipher::Format::SQLCIPHER_3, 1024, 48, 20, 64000, &EVP_sha1},
        {SqlCipherPageCipher::Format::SQLCIPHER_4, 0, 0, 0, 0, nullptr},
    };
    // Static storage: every cipher's settings_ reference points into this array.
    return settings;
}

}  // namespace quorin::base::connection::sqlcipherdriver
