/*
 * Opens pages of an SQLCipher file without SQLite. forFile derives keys from the passphrase and
 * the salt in the file's first 16 bytes, once for each known format, and keeps the first cipher
 * whose HMAC verifies one of the first pages. That cipher then checks single pages (verify,
 * damagedPages) and decrypts them with AES-256-CBC into plain SQLite pages, with SQLite's header
 * put back on page 1. rawKey hands out the derived key and the salt as one literal.
 */
#include "SalvageCipher.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int saltSize = 16;
constexpr int keySize = 32;
constexpr int ivSize = 16;
constexpr unsigned char macSaltMask = 0x3a;
constexpr int macKeyIterations = 2;
// SQLite's own header text stands where the salt is stored on page 1.
constexpr char sqliteHeader[saltSize] = "SQLite format 3";
// How many pages are tried when page 1 itself does not verify.
constexpr quint32 pagesTriedForFormat = 16;

} // namespace

// One format's page layout and key derivation. The reservedBytes at each page's end hold the IV
// followed by the macSize-byte HMAC, and digest serves both PBKDF2 and the HMAC.
struct SalvageCipher::Settings
{
    Format format;
    int pageSize;
    int reservedBytes;
    int macSize;
    int iterations;
    const EVP_MD* (*digest)();
};

SalvageCipher::SalvageCipher(const Settings& settings, const QByteArray& passphrase, const QByteArray& salt)
    : settings_(settings), key_(keySize, '\0'), macKey_(keySize, '\0'), salt_(salt)
{
    // "x'" and 64 hex digits is a key itself, as SQLCipher reads a key so written.
    const QByteArray hexKey = passphrase.mid(2, passphrase.size() - 3);
    // Exactly 67 bytes, made of x', 64 hex digits and a closing quote. The 64 digits are decoded
    // into the 32-byte key, and no PBKDF2 runs.
    const bool givenAsKey = passphrase.size() == 2 * keySize + 3 && passphrase.toLower().startsWith("x'")
        && passphrase.endsWith('\'') && std::all_of(hexKey.cbegin(), hexKey.cend(), [](char digit) {
               return std::isxdigit(static_cast<unsigned char>(digit)) != 0;
           });
    if (givenAsKey) {
        key_ = QByteArray::fromHex(hexKey);
    } else {
        PKCS5_PBKDF2_HMAC(passphrase.constData(), passphrase.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                          saltSize, settings_.iterations, settings_.digest(), keySize,
                          reinterpret_cast<unsigned char*>(key_.data()));
    }
    // The MAC key comes from the page key rather than the passphrase: a second PBKDF2 over the
    // key, with each salt byte XORed with macSaltMask and only 2 iterations.
    QByteArray macSalt = salt;
    for (char& byte : macSalt)
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ macSaltMask);
    PKCS5_PBKDF2_HMAC(key_.constData(), keySize, reinterpret_cast<const unsigned char*>(macSalt.constData()), saltSize,
                      macKeyIterations, settings_.digest(), keySize, reinterpret_cast<unsigned char*>(macKey_.data()));
}

SalvageCipher::~SalvageCipher()
{
    OPENSSL_cleanse(key_.data(), static_cast<size_t>(key_.size()));
    OPENSSL_cleanse(macKey_.data(), static_cast<size_t>(macKey_.size()));
}

QString SalvageCipher::rawKey() const
{
    // Key hex, then salt hex, in one x'...' literal: 64 plus 32 hex digits.
    return QStringLiteral("x'%1%2'").arg(QString::fromLatin1(key_.toHex()), QString::fromLatin1(salt_.toHex()));
}

std::unique_ptr<SalvageCipher> SalvageCipher::forFile(QFile& file, const QByteArray& passphrase, QString& reason)
{
    const qint64 size = file.size();
    // A file under 1024 bytes, the smallest listed page size, is rejected.
    if (!file.seek(0) || size < 1024) {
        reason = QStringLiteral("it is too short to be a database");
        return nullptr;
    }
    // The salt is taken from the first 16 bytes even when page 1 is damaged. Later pages can
    // verify only with the right salt, which is why the failure reason names page 1.
    const QByteArray salt = file.read(saltSize);
    for (const Settings* settings = knownSettings(); settings->pageSize != 0; ++settings) {
        // Only formats whose page size divides the file size are tried. A 40960-byte file tries
        // 4096 (10 pages), then 1024 (pages 1 to 16 of 40).
        if (size % settings->pageSize != 0)
            continue;
        // A fresh cipher per format, since the derived keys depend on the format's iterations and
        // digest.
        std::unique_ptr<SalvageCipher> cipher(new SalvageCipher(*settings, passphrase, salt));
        const quint32 pages = static_cast<quint32>(size / settings->pageSize);
        QByteArray page(settings->pageSize, '\0');
        // Any one page among the first 16 that verifies settles the format, so a damaged page 1
        // does not stop the salvage.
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

SalvageCipher::Format SalvageCipher::format() const
{
    return settings_.format;
}

int SalvageCipher::pageSize() const
{
    return settings_.pageSize;
}

int SalvageCipher::reservedBytes() const
{
    return settings_.reservedBytes;
}

bool SalvageCipher::macOf(quint32 pageNumber, const unsigned char* stored, unsigned char* mac) const
{
    // The MAC covers the encrypted content and the IV, then the page number (little-endian).
    const int start = pageNumber == 1 ? saltSize : 0;
    // For SQLCipher 4 page 1, this is 4096 - 80 + 16 - 16 = 4016 bytes, from offset 16 through the
    // IV ending at 4032. Every other page covers 4032 bytes from offset 0.
    const int covered = settings_.pageSize - settings_.reservedBytes + ivSize - start;
    // Large enough for a 65536-byte page plus the 4-byte page number.
    unsigned char input[65536 + 4];
    std::memcpy(input, stored + start, static_cast<size_t>(covered));
    for (int byte = 0; byte < 4; ++byte)
        input[covered + byte] = static_cast<unsigned char>(pageNumber >> (8 * byte));
    unsigned int macLength = 0;
    // This also fails when the digest yields a length other than the format's macSize.
    return HMAC(settings_.digest(), macKey_.constData(), keySize, input, static_cast<size_t>(covered + 4), mac, &macLength)
        && static_cast<int>(macLength) == settings_.macSize;
}

bool SalvageCipher::verify(quint32 pageNumber, const unsigned char* stored) const
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    // The stored MAC follows the IV: at 4032 for SQLCipher 4 (64 bytes) and at 992 for SQLCipher 3
    // (20 bytes).
    const unsigned char* storedMac = stored + settings_.pageSize - settings_.reservedBytes + ivSize;
    return macOf(pageNumber, stored, mac) && CRYPTO_memcmp(mac, storedMac, static_cast<size_t>(settings_.macSize)) == 0;
}

bool SalvageCipher::decrypt(quint32 pageNumber, const unsigned char* stored, unsigned char* plain) const
{
    const size_t pageSize = static_cast<size_t>(settings_.pageSize);
    // The output starts zeroed, so a page that fails verification comes back as all zeros.
    std::memset(plain, 0, pageSize);
    if (!verify(pageNumber, stored))
        return false;
    const int start = pageNumber == 1 ? saltSize : 0;
    // Padding is off, so the length must be whole 16-byte blocks. Page 1 of SQLCipher 4 gives 4096
    // - 80 - 16 = 4000 bytes, which is 250 blocks.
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
    // A partial decryption counts as failure and its output is wiped.
    if (!decrypted) {
        OPENSSL_cleanse(plain, pageSize);
        return false;
    }
    // Page 1's salt bytes become SQLite's header text again, so that SQLite accepts the page.
    if (pageNumber == 1)
        std::memcpy(plain, sqliteHeader, saltSize);
    // The reserved tail as stored: SQLite skips it, and the IV in it is no secret.
    std::memcpy(plain + length + start, stored + length + start, static_cast<size_t>(settings_.reservedBytes));
    return true;
}

QVector<quint32> SalvageCipher::damagedPages(QFile& file) const
{
    QVector<quint32> damaged;
    if (!file.seek(0))
        return damaged;
    QByteArray page(settings_.pageSize, '\0');
    quint32 pageNumber = 0;
    for (;;) {
        // Pages are numbered from 1 in file order, and a short last read counts as a damaged page.
        // A failed seek returns an empty list.
        const qint64 read = file.read(page.data(), page.size());
        if (read <= 0)
            break;
        ++pageNumber;
        if (read != page.size() || !verify(pageNumber, reinterpret_cast<const unsigned char*>(page.constData())))
            damaged.append(pageNumber);
    }
    return damaged;
}

const SalvageCipher::Settings* SalvageCipher::knownSettings()
{
    // SQLCipher 4's defaults, then SQLCipher 3's (the files that need "PRAGMA cipher_migrate").
    // The reserve holds the IV and the HMAC, rounded up to whole cipher blocks.
    static const SalvageCipher::Settings settings[] = {
        {SalvageCipher::Format::SQLCIPHER_4, 4096, 80, 64, 256000, &EVP_sha512},
        {SalvageCipher::Format::SQLCIPHER_3, 1024, 48, 20, 64000, &EVP_sha1},
        {SalvageCipher::Format::SQLCIPHER_4, 0, 0, 0, 0, nullptr},
    };
    return settings;
}
