// The chamber's address columns: IPv4 as its 32-bit number, IPv6 as its 16 bytes, each NULL when
// the address is of the other kind; the text forms of older files read as well; a caller's value
// refused rather than stored as another address or as NULL.

#include "Base/Connection/DatabaseConnection/Repositories/ChamberAddressCodec.h"

#include <QHostAddress>
#include <QtTest>

#include <optional>

namespace codec = quorin::base::connection::databaseconnection::chamberaddresscodec;
using quorin::domain::types::ChamberProperty;
using quorin::domain::types::MacAddress;

// Registers ChamberProperty and std::optional<QVariant> with the meta-type system, so both can
// serve as QTest::addColumn columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ChamberProperty)
Q_DECLARE_METATYPE(std::optional<QVariant>)

namespace {

// The two columns the codec chooses between; every row of every data table names one of them.
constexpr ChamberProperty v4Column = ChamberProperty::IP_V4_ADDRESS;
constexpr ChamberProperty v6Column = ChamberProperty::IP_V6_ADDRESS;

// A NULL that has a type: the IPv4 column is cleared with a LongLong NULL and the IPv6 column with
// a ByteArray NULL. sameStored compares the types, so a NULL of the wrong type fails the row.
const QVariant nullNumber(QVariant::LongLong);
const QVariant nullBlob(QVariant::ByteArray);
// NULL as the driver delivers it in every column.
const QVariant nullText(QVariant::String);

// The loopback ::1 as the 16 bytes an IPv6 column holds: fifteen zero bytes, then 1 in the last
// byte.
QByteArray loopbackV6Bytes()
{
    QByteArray bytes(16, '\0');
    bytes[15] = 1;
    return bytes;
}

// Equal as a column stores them: same type, both NULL or the same value.
bool sameStored(const QVariant& actual, const QVariant& expected)
{
    // The types are compared first, so an int 5 differs from a qlonglong 5. Two NULLs of one type
    // count as equal without comparing their values.
    return actual.userType() == expected.userType() && actual.isNull() == expected.isNull()
           && (actual.isNull() || actual == expected);
}

// A stored value as a read delivers it.
QVariant asRead(const QVariant& stored)
{
    // Writing gives each column a NULL of its own type, but a read gives nullText in either
    // column. The round-trip test converts through this function so that the reader sees what a
    // driver would deliver.
    return stored.isNull() ? nullText : stored;
}

// Renders a QVariant through QDebug, with its type and value, for the failure messages of
// QVERIFY2.
QString describe(const QVariant& value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

} // namespace

class tst_ChamberAddressCodec : public QObject
{
    Q_OBJECT

private slots:
    void addressValue_data();
    void addressValue();
    void readAddress_data();
    void readAddress();
    void storedAddressValue_data();
    void storedAddressValue();
    void writtenAddressesReadBack_data();
    void writtenAddressesReadBack();
    void readMacAddress_data();
    void readMacAddress();
};

void tst_ChamberAddressCodec::addressValue_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<ChamberProperty>("column");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("IPv4 in its column") << QStringLiteral("10.0.0.2") << v4Column
                                        << QVariant::fromValue<qlonglong>(167772162);
    QTest::newRow("highest IPv4 stays unsigned") << QStringLiteral("255.255.255.255") << v4Column
                                                 << QVariant::fromValue<qlonglong>(4294967295LL);
    // An address of the other kind gives the typed NULL of the named column, not an error.
    QTest::newRow("IPv4 in the IPv6 column") << QStringLiteral("10.0.0.2") << v6Column << nullBlob;
    QTest::newRow("IPv6 in its column") << QStringLiteral("::1") << v6Column
                                        << QVariant(loopbackV6Bytes());
    QTest::newRow("IPv6 in the IPv4 column") << QStringLiteral("::1") << v4Column << nullNumber;
    // QHostAddress(QString()) is a null address, and it clears either column with that column's
    // typed NULL.
    QTest::newRow("no address, IPv4 column") << QString() << v4Column << nullNumber;
    QTest::newRow("no address, IPv6 column") << QString() << v6Column << nullBlob;
}

void tst_ChamberAddressCodec::addressValue()
{
    QFETCH(QString, address);
    QFETCH(ChamberProperty, column);
    QFETCH(QVariant, expected);

    // On failure, the message shows the type and the value that were actually produced.
    const QVariant stored = codec::addressValue(QHostAddress(address), column);
    QVERIFY2(sameStored(stored, expected), qPrintable(describe(stored)));
}

// The IPv4 column may come as qlonglong, as int or as older text; the IPv6 column as a blob or as
// text. An empty expected string means the read must give a null address.
void tst_ChamberAddressCodec::readAddress_data()
{
    QTest::addColumn<QVariant>("v4");
    QTest::addColumn<QVariant>("v6");
    QTest::addColumn<QString>("expected");

    QTest::newRow("IPv4 number") << QVariant::fromValue<qlonglong>(167772162) << nullText
                                 << QStringLiteral("10.0.0.2");
    QTest::newRow("IPv4 number as int") << QVariant(167772162) << nullText << QStringLiteral("10.0.0.2");
    QTest::newRow("highest IPv4 number") << QVariant::fromValue<qlonglong>(4294967295LL) << nullText
                                         << QStringLiteral("255.255.255.255");
    QTest::newRow("IPv4 text of an older file") << QVariant(QStringLiteral("192.168.1.5")) << nullText
                                                << QStringLiteral("192.168.1.5");
    // Beyond 32 bits it must not wrap round to 0.0.0.0 or any other address.
    QTest::newRow("number beyond 32 bits") << QVariant::fromValue<qlonglong>(4294967296LL) << nullText
                                           << QString();
    // A negative number is no address, so it reads as null rather than wrapping round to
    // 255.255.255.255.
    QTest::newRow("negative number") << QVariant::fromValue<qlonglong>(-1) << nullText << QString();
    QTest::newRow("IPv6 bytes") << nullText << QVariant(loopbackV6Bytes()) << QStringLiteral("::1");
    QTest::newRow("IPv6 text of an older file") << nullText << QVariant(QStringLiteral("fe80::1"))
                                                << QStringLiteral("fe80::1");
    // A blob that is not exactly 16 bytes is refused rather than padded out to an address.
    QTest::newRow("IPv6 blob of the wrong length") << nullText << QVariant(QByteArray(15, '\1')) << QString();
    QTest::newRow("text that is no address") << QVariant(QStringLiteral("chamber")) << nullText << QString();
    // Both a NULL from the driver and an invalid QVariant give a null address.
    QTest::newRow("both NULL") << nullText << nullText << QString();
    QTest::newRow("both invalid") << QVariant() << QVariant() << QString();
}

void tst_ChamberAddressCodec::readAddress()
{
    QFETCH(QVariant, v4);
    QFETCH(QVariant, v6);
    QFETCH(QString, expected);

    const QHostAddress read = codec::readAddress(v4, v6);
    // Null-ness is checked first. StrictConversion keeps an IPv4 address from comparing equal to
    // its IPv4-mapped IPv6 form.
    QCOMPARE(read.isNull(), expected.isNull());
    if (!expected.isNull())
        QVERIFY2(read.isEqual(QHostAddress(expected), QHostAddress::StrictConversion), qPrintable(read.toString()));
}

// An empty optional means the caller's value is refused. An optional that holds a typed NULL means
// the column is cleared; the two outcomes are kept apart.
void tst_ChamberAddressCodec::storedAddressValue_data()
{
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<ChamberProperty>("column");
    QTest::addColumn<std::optional<QVariant>>("expected");

    // A default-built optional holds no value, which is how the expected refusals are written.
    const std::optional<QVariant> refused;
    const QVariant tenZeroZeroTwo = QVariant::fromValue<qlonglong>(167772162);
    QTest::newRow("IPv4 text") << QVariant(QStringLiteral("10.0.0.2")) << v4Column
                               << std::optional<QVariant>(tenZeroZeroTwo);
    QTest::newRow("IPv4 number") << QVariant(167772162) << v4Column << std::optional<QVariant>(tenZeroZeroTwo);
    QTest::newRow("IPv6 text into the IPv4 column") << QVariant(QStringLiteral("::1")) << v4Column << refused;
    QTest::newRow("IPv4 text into the IPv6 column") << QVariant(QStringLiteral("10.0.0.2")) << v6Column << refused;
    QTest::newRow("IPv6 text") << QVariant(QStringLiteral("::1")) << v6Column
                               << std::optional<QVariant>(QVariant(loopbackV6Bytes()));
    QTest::newRow("IPv6 bytes") << QVariant(loopbackV6Bytes()) << v6Column
                                << std::optional<QVariant>(QVariant(loopbackV6Bytes()));
    QTest::newRow("text that is no address") << QVariant(QStringLiteral("chamber")) << v4Column << refused;
    QTest::newRow("number beyond 32 bits") << QVariant::fromValue<qlonglong>(4294967296LL) << v4Column << refused;
    // Empty text is taken as "no address" and clears the column, whereas the unparsable text
    // "chamber" is refused.
    QTest::newRow("empty text clears IPv4") << QVariant(QString()) << v4Column << std::optional<QVariant>(nullNumber);
    QTest::newRow("NULL clears IPv4") << nullText << v4Column << std::optional<QVariant>(nullNumber);
    // An invalid QVariant clears the IPv6 column with its ByteArray NULL.
    QTest::newRow("NULL clears IPv6") << QVariant() << v6Column << std::optional<QVariant>(nullBlob);
}

void tst_ChamberAddressCodec::storedAddressValue()
{
    QFETCH(QVariant, given);
    QFETCH(ChamberProperty, column);
    QFETCH(std::optional<QVariant>, expected);

    const std::optional<QVariant> stored =
        codec::storedAddressValue(given, column);
    // Comparing has_value first means a refused row never dereferences stored.
    QCOMPARE(stored.has_value(), expected.has_value());
    if (expected)
        QVERIFY2(sameStored(*stored, *expected), qPrintable(describe(*stored)));
}

void tst_ChamberAddressCodec::writtenAddressesReadBack_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("IPv4") << QStringLiteral("172.16.4.20");
    QTest::newRow("lowest IPv4") << QStringLiteral("0.0.0.1");
    QTest::newRow("highest IPv4") << QStringLiteral("255.255.255.255");
    QTest::newRow("IPv6") << QStringLiteral("2001:db8::8a2e:370:7334");
    QTest::newRow("IPv4-mapped IPv6") << QStringLiteral("::ffff:10.0.0.2");
}

void tst_ChamberAddressCodec::writtenAddressesReadBack()
{
    QFETCH(QString, address);

    // Each column is written with addressValue, so the column of the other kind holds NULL. Both
    // are turned into their read form, then passed to readAddress together.
    const QHostAddress read =
        codec::readAddress(asRead(codec::addressValue(QHostAddress(address), v4Column)),
                           asRead(codec::addressValue(QHostAddress(address), v6Column)));
    QVERIFY2(read.isEqual(QHostAddress(address), QHostAddress::StrictConversion), qPrintable(read.toString()));
}

// One MAC address in its three stored forms: colon-separated text, bare hex digits and six raw
// bytes. A NULL must read as a default-built MacAddress.
void tst_ChamberAddressCodec::readMacAddress_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<MacAddress>("expected");

    // Six bytes decoded from twelve hex digits: the expected value for every row but NULL.
    const QByteArray bytes = QByteArray::fromHex("001a2b3c4d5e");
    QTest::newRow("text form") << QVariant(QStringLiteral("00:1A:2B:3C:4D:5E")) << MacAddress::fromBytes(bytes);
    QTest::newRow("bare digits of a converted file") << QVariant(QStringLiteral("001A2B3C4D5E"))
                                                     << MacAddress::fromBytes(bytes);
    QTest::newRow("six bytes") << QVariant(bytes) << MacAddress::fromBytes(bytes);
    QTest::newRow("NULL") << nullText << MacAddress();
}

void tst_ChamberAddressCodec::readMacAddress()
{
    QFETCH(QVariant, stored);
    QFETCH(MacAddress, expected);

    const MacAddress read = codec::readMacAddress(stored);
    // On failure, the message shows the text form of what was read.
    QVERIFY2(read == expected, qPrintable(read.toString()));
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_ChamberAddressCodec)
#include "tst_ChamberAddressCodec.moc"
