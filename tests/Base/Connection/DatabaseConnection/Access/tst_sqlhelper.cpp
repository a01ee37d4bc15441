// Readers of possibly-missing column values: a value counts as missing when it has no type or is an
// empty text (how the driver hands over NULL); a present value that does not convert gives the
// conversion's zero, a number beyond the type's range and a text that is no flag the default.

#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QtTest>

namespace sqlhelper = quorin::base::connection::databaseconnection::sqlhelper;

namespace {

// What the driver delivers for an SQL NULL.
const QVariant sqlNull = QVariant(QVariant::String);

} // namespace

// Data-driven tests of the readers: each _data slot adds named rows, and QtTest runs the slot of
// the same name once per row, fetching the columns by name; readSqlValue alone takes its cases
// inline.
class tst_sqlhelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void isSqlValueValid_data();
    void isSqlValueValid();
    void readSqlValue();
    void readIntSqlValue_data();
    void readIntSqlValue();
    void readUIntSqlValue_data();
    void readUIntSqlValue();
    void readStringSqlValue_data();
    void readStringSqlValue();
    void readFloatSqlValue_data();
    void readFloatSqlValue();
    void readBoolSqlValue_data();
    void readBoolSqlValue();
    void readDateTimeSqlValue_data();
    void readDateTimeSqlValue();
    void readTimeSqlValue_data();
    void readTimeSqlValue();
};

void tst_sqlhelper::initTestCase()
{
    // Runs once before the first row of any slot, so the SqlCipher driver is registered for the
    // whole run.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
}

void tst_sqlhelper::isSqlValueValid_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("valid");

    // Only these first three rows count as missing; every row after them is present, even blank
    // text, zero and false.
    QTest::newRow("invalid") << QVariant() << false;
    QTest::newRow("SQL NULL (null text)") << sqlNull << false;
    QTest::newRow("empty text") << QVariant(QString("")) << false;
    QTest::newRow("text") << QVariant(QString("a")) << true;
    QTest::newRow("blank text") << QVariant(QString(" ")) << true;
    QTest::newRow("integer 0") << QVariant(0) << true;
    QTest::newRow("false") << QVariant(false) << true;
    QTest::newRow("double 0") << QVariant(0.0) << true;
    QTest::newRow("empty byte array is not a text") << QVariant(QByteArray()) << true;
    QTest::newRow("invalid date-time is still typed") << QVariant(QDateTime()) << true;
    // A null variant of type Int is present, unlike sqlNull, which is a null of type String, so
    // being null alone does not make a value missing.
    QTest::newRow("null int") << QVariant(QVariant::Int) << true;
}

void tst_sqlhelper::isSqlValueValid()
{
    QFETCH(QVariant, value);
    QFETCH(bool, valid);

    QCOMPARE(sqlhelper::isSqlValueValid(value), valid);
}

void tst_sqlhelper::readSqlValue()
{
    // A present value wins over the default, whatever the default's type; sqlNull and an invalid
    // variant give the default.
    QCOMPARE(sqlhelper::readSqlValue(QVariant(7), QVariant("d")), QVariant(7));
    QCOMPARE(sqlhelper::readSqlValue(sqlNull, QVariant(3.5)), QVariant(3.5));
    QCOMPARE(sqlhelper::readSqlValue(QVariant(), QVariant("d")), QVariant("d"));
    // The chosen variant comes back untouched, type included.
    QCOMPARE(sqlhelper::readSqlValue(QVariant(QString("12")), QVariant(1)).userType(), int(QMetaType::QString));
    // Empty text is missing, so the default comes back and the result carries its type, Int.
    QCOMPARE(sqlhelper::readSqlValue(QVariant(""), QVariant(1)).userType(), int(QMetaType::Int));
}

void tst_sqlhelper::readIntSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<int>("expected");

    QTest::newRow("NULL gives the default") << sqlNull << 5 << 5;
    QTest::newRow("invalid gives the default") << QVariant() << 5 << 5;
    QTest::newRow("empty text gives the default") << QVariant(QString("")) << 5 << 5;
    // Text that is present but no number gives the conversion's zero, 0, and not the default 5.
    QTest::newRow("non-numeric text gives 0") << QVariant(QString("abc")) << 5 << 0;
    QTest::newRow("numeric text") << QVariant(QString("42")) << 5 << 42;
    QTest::newRow("integer") << QVariant(-3) << 5 << -3;
    // Zero is a value and must not be taken for missing.
    QTest::newRow("zero is a value") << QVariant(0) << 5 << 0;
    QTest::newRow("64-bit integer") << QVariant(qlonglong(123)) << 5 << 123;
    // A value cut to 32 bits would be another value: 2^32 would read as 0.
    QTest::newRow("beyond int gives the default") << QVariant(qlonglong(4294967296LL)) << 5 << 5;
    // Cut to 32 bits, 4294967303 would read as 7, a plausible number; the row demands the default
    // instead.
    QTest::newRow("2^32 + 7 gives the default") << QVariant(qlonglong(4294967303LL)) << 5 << 5;
    // -2147483649 is one below the smallest int, -2147483648.
    QTest::newRow("below int gives the default") << QVariant(qlonglong(-2147483649LL)) << 5 << 5;
    // 2147483647 is the largest int, so the upper bound itself still reads through.
    QTest::newRow("largest int") << QVariant(qlonglong(2147483647LL)) << 5 << 2147483647;
    // The range check holds for numeric text as well as for 64-bit integers.
    QTest::newRow("numeric text beyond int gives the default") << QVariant(QString("4294967296")) << 5 << 5;
    // A real of 1e12 lies far beyond int and gives the default rather than a cut or rounded
    // number.
    QTest::newRow("real beyond int gives the default") << QVariant(1e12) << 5 << 5;
}

void tst_sqlhelper::readIntSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(int, defaultValue);
    QFETCH(int, expected);

    QCOMPARE(sqlhelper::readIntSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readUIntSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<uint>("defaultValue");
    QTest::addColumn<uint>("expected");

    QTest::newRow("NULL gives the default") << sqlNull << 9u << 9u;
    // 4000000000 is above the largest int but below 4294967295, the largest uint, so it reads
    // through unchanged.
    QTest::newRow("value") << QVariant(qlonglong(4000000000LL)) << 9u << 4000000000u;
    QTest::newRow("non-numeric text gives 0") << QVariant(QString("x")) << 9u << 0u;
    // 4294967296 is 2^32, one past the largest uint.
    QTest::newRow("beyond 32 bits gives the default") << QVariant(qlonglong(4294967296LL)) << 9u << 9u;
    // A negative number has no uint value; -1 must not wrap to 4294967295.
    QTest::newRow("negative gives the default") << QVariant(qlonglong(-1)) << 9u << 9u;
}

void tst_sqlhelper::readUIntSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(uint, defaultValue);
    QFETCH(uint, expected);

    QCOMPARE(sqlhelper::readUIntSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readStringSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    // For strings too, empty text counts as missing rather than as a value: it gives the default,
    // never an empty string.
    QTest::newRow("empty text gives the default") << QVariant(QString("")) << "none" << "none";
    QTest::newRow("NULL gives the default") << sqlNull << "none" << "none";
    QTest::newRow("text") << QVariant(QString("Lab 2")) << "none" << "Lab 2";
    // A present number is turned into its decimal text.
    QTest::newRow("number as text") << QVariant(17) << "none" << "17";
}

void tst_sqlhelper::readStringSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);

    QCOMPARE(sqlhelper::readStringSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readFloatSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<float>("defaultValue");
    QTest::addColumn<float>("expected");

    QTest::newRow("NULL gives the default") << sqlNull << 2.5f << 2.5f;
    // 21.25 and -0.5 are exact binary fractions, so narrowing them to float loses nothing.
    QTest::newRow("double") << QVariant(21.25) << 2.5f << 21.25f;
    QTest::newRow("numeric text") << QVariant(QString("-0.5")) << 2.5f << -0.5f;
    // Text that is no number gives 0.0, not the default 2.5.
    QTest::newRow("non-numeric text gives 0") << QVariant(QString("warm")) << 2.5f << 0.0f;
}

void tst_sqlhelper::readFloatSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(float, defaultValue);
    QFETCH(float, expected);

    QCOMPARE(sqlhelper::readFloatSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readBoolSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("NULL gives the default") << sqlNull << true << true;
    // Zero is present, so it reads as false even though the default is true.
    QTest::newRow("0 is false, not the default") << QVariant(0) << true << false;
    // A 64-bit 1 reads as true just as an int would.
    QTest::newRow("1") << QVariant(qlonglong(1)) << false << true;
    // The texts false, true, 1 and 0 are the flags a text may carry; each of these rows has a
    // default opposite to its result, so no row passes by the default.
    QTest::newRow("text false") << QVariant(QString("false")) << true << false;
    QTest::newRow("text true") << QVariant(QString("true")) << false << true;
    QTest::newRow("text 1") << QVariant(QString("1")) << false << true;
    QTest::newRow("text 0") << QVariant(QString("0")) << true << false;
    // Any other text is no flag: it must not read as true.
    QTest::newRow("unreadable text gives the default false") << QVariant(QString("garbage")) << false << false;
    // With the same text and the default flipped, this row shows that the result is the default
    // and not a fixed false.
    QTest::newRow("unreadable text gives the default true") << QVariant(QString("garbage")) << true << true;
}

void tst_sqlhelper::readBoolSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    QCOMPARE(sqlhelper::readBoolSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readDateTimeSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("defaultValue");
    QTest::addColumn<QDateTime>("expected");

    // fallback and stored differ, so each row shows which one came back.
    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime stored(QDate(2021, 6, 30), QTime(12, 34, 56), Qt::UTC);
    QTest::newRow("NULL gives the default") << sqlNull << fallback << fallback;
    QTest::newRow("date-time") << QVariant(stored) << fallback << stored;
    // ISO text ending in Z names the same UTC instant as stored and must compare equal to it.
    QTest::newRow("ISO text") << QVariant(QString("2021-06-30T12:34:56Z")) << fallback << stored;
    // Unreadable text is present, so the default is not used; the failed conversion yields an
    // invalid QDateTime.
    QTest::newRow("unreadable text gives an invalid date-time")
        << QVariant(QString("yesterday")) << fallback << QDateTime();
}

void tst_sqlhelper::readDateTimeSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(QDateTime, defaultValue);
    QFETCH(QDateTime, expected);

    QCOMPARE(sqlhelper::readDateTimeSqlValue(value, defaultValue), expected);
}

void tst_sqlhelper::readTimeSqlValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QTime>("defaultValue");
    QTest::addColumn<QTime>("expected");

    QTest::newRow("NULL gives the default") << sqlNull << QTime(8, 0) << QTime(8, 0);
    // Text in hours, minutes and seconds is read as a time of day.
    QTest::newRow("text") << QVariant(QString("17:45:10")) << QTime(8, 0) << QTime(17, 45, 10);
    QTest::newRow("time") << QVariant(QTime(1, 2, 3)) << QTime(8, 0) << QTime(1, 2, 3);
}

void tst_sqlhelper::readTimeSqlValue()
{
    QFETCH(QVariant, value);
    QFETCH(QTime, defaultValue);
    QFETCH(QTime, expected);

    QCOMPARE(sqlhelper::readTimeSqlValue(value, defaultValue), expected);
}

// Creates a QCoreApplication rather than a GUI application and runs every slot in declaration
// order.
QTEST_GUILESS_MAIN(tst_sqlhelper)
#include "tst_sqlhelper.moc"
