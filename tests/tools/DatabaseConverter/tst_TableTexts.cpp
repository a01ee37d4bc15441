// The table converters: the fixed CREATE TABLE texts of the tables whose layout changed, the
// converter that keeps an old text, and the statement object that carries a fixed text.

#include "CreateTableFromString.h"
#include "DatabaseEntryConverter.h"
#include "ExpectedTableTexts.h"
#include "TableConverters.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Make = std::function<std::unique_ptr<DatabaseEntryConverter>()>;

// Returns a factory rather than an instance, so every test row builds a fresh converter and the
// old column names set in one row cannot carry over into the next.
template <typename Converter>
Make make()
{
    return [] { return std::make_unique<Converter>(); };
}

// One converter whose CREATE TABLE text is fixed: its name serves as the row tag, `make` builds
// it, and `text` is what `convert` must return for any old text.
struct FixedText
{
    const char* name;
    Make make;
    QString text;
};

// A function-local static, built once on the first call, so the data function and the test
// function see the same list; a test row stores only a position in this list, so its order must
// not change between the two calls.
const QList<FixedText>& fixedTexts()
{
    static const QList<FixedText> texts = {
        {"ChamberV13", make<ChamberV13>(), expectedtexts::chamber()},
        {"GlobalSettingsTable", make<GlobalSettingsTable>(), expectedtexts::globalSettings()},
        {"recordingTableV4", make<recordingTableV4>(), expectedtexts::recording()},
        {"recordSetTableV6", make<recordSetTableV6>(), expectedtexts::recordSet()},
        {"ProgramTableV7", make<ProgramTableV7>(), expectedtexts::program()},
        {"ApplicationAlarmV17", make<ApplicationAlarmV17>(), expectedtexts::applicationAlarm()},
        {"ApplicationUser", make<ApplicationUser>(), expectedtexts::applicationUser()},
        {"ChamberHasSubscribedSignalV15", make<ChamberHasSubscribedSignalV15>(),
         expectedtexts::chamberHasSubscribedSignal()},
    };
    return texts;
}

} // namespace

class tst_TableTexts : public QObject
{
    Q_OBJECT

private slots:
    void fixedTextWhateverTheOldText_data();
    void fixedTextWhateverTheOldText();
    void recordSetTextSeparators();
    void converterWithoutTextKeepsTheOldText_data();
    void converterWithoutTextKeepsTheOldText();
    void rowsPassUnchanged();
    void createTableFromString();
};

// Every fixed-text converter is paired with each of three old texts (a null string, a plausible
// chamber text and an unrelated word), which gives 8 × 3 = 24 rows.
void tst_TableTexts::fixedTextWhateverTheOldText_data()
{
    // The row holds an index instead of the converter, because the factory is fetched from
    // `fixedTexts()` again inside the test.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("oldText");

    const QStringList oldTexts{QString(), QStringLiteral("CREATE TABLE \"chamber\"(\"id\" INTEGER)"),
                               QStringLiteral("unrelated")};
    for (int i = 0; i < fixedTexts().size(); ++i) {
        for (int j = 0; j < oldTexts.size(); ++j)
            QTest::addRow("%s, old text %d", fixedTexts().at(i).name, j) << i << oldTexts.at(j);
    }
}

void tst_TableTexts::fixedTextWhateverTheOldText()
{
    QFETCH(int, index);
    QFETCH(QString, oldText);

    const FixedText& fixed = fixedTexts().at(index);
    const std::unique_ptr<DatabaseEntryConverter> subject = fixed.make();
    // Old column names are set as well, so the comparison also shows that they leave the fixed
    // text unchanged.
    subject->setOldColumnNames({"id", "other"});
    QCOMPARE(subject->convert(oldText), fixed.text);
}

// Blanks and TABs differ from column to column in this text; a slip there goes unseen by eye.
void tst_TableTexts::recordSetTextSeparators()
{
    // The previous test shows the input has no effect, so a null string serves as the old text
    // here.
    const QString text = recordSetTableV6().convert(QString());
    QVERIFY(text.startsWith(QStringLiteral("CREATE TABLE \"record_set\" (\"id\"\tINTEGER NOT NULL,")));
    QVERIFY(text.contains(QStringLiteral(",\"recordsetId\" INTEGER,")));
    QVERIFY(text.contains(QStringLiteral(",\"chamber_mode\" INTEGER,")));
    QVERIFY(text.contains(QStringLiteral(",\"signal_48\"\tFLOAT,PRIMARY KEY(\"id\"),")));
    // Pins the total count of TABs, so a blank turned into a TAB, or the reverse, anywhere outside
    // the checked columns also fails.
    QCOMPARE(text.count(QLatin1Char('\t')), 54);
}

void tst_TableTexts::converterWithoutTextKeepsTheOldText_data()
{
    QTest::addColumn<QString>("oldText");
    QTest::newRow("a table text") << QStringLiteral("CREATE TABLE \"room\"(\"id\" INTEGER PRIMARY KEY)");
    QTest::newRow("empty") << QString();
    QTest::newRow("with TAB and line break") << QStringLiteral("CREATE TABLE a (\n\tb\tTEXT\n)");
}

void tst_TableTexts::converterWithoutTextKeepsTheOldText()
{
    QFETCH(QString, oldText);
    // With a null text the base converter hands back its input as it is, including an empty input
    // and one with TABs and line breaks.
    DatabaseEntryConverter subject{QString()};
    subject.setOldColumnNames({"id"});
    QCOMPARE(subject.convert(oldText), oldText);

    // With a text, the same class ignores its input and always returns that text.
    DatabaseEntryConverter withText(QStringLiteral("CREATE TABLE x (y)"));
    QCOMPARE(withText.convert(oldText), QStringLiteral("CREATE TABLE x (y)"));
}

void tst_TableTexts::rowsPassUnchanged()
{
    // The row mixes an integer, a string, a null, a bool and a one-byte blob holding NUL; row data
    // must pass unchanged whether or not the converter replaces the table text.
    const QList<QVariant> row{qlonglong(1), QStringLiteral("a"), QVariant(), false, QByteArray("\x00", 1)};
    ChamberV13 fixed;
    DatabaseEntryConverter keeping{QString()};
    QCOMPARE(fixed.convert(row), row);
    QCOMPARE(keeping.convert(row), row);
    // An empty row yields an empty row.
    QCOMPARE(keeping.convert(QList<QVariant>()), QList<QVariant>());
}

void tst_TableTexts::createTableFromString()
{
    const QString text = expectedtexts::recordSet();
    // The statement carries the text word for word as its prepared query and has no values to
    // bind.
    const CreateTableFromString statement(text);
    QCOMPARE(statement.getPreparedQueryString(), text);
    QVERIFY(statement.getBindValues().isEmpty());

    // A null text gives a null query string and still binds nothing.
    const CreateTableFromString empty{QString()};
    QCOMPARE(empty.getPreparedQueryString(), QString());
    QVERIFY(empty.getBindValues().isEmpty());
}

QTEST_GUILESS_MAIN(tst_TableTexts)
#include "tst_TableTexts.moc"
