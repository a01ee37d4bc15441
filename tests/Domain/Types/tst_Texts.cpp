/*
 * Checks how protocol entries, short descriptions and alarms turn stored source texts and
 * arguments into display text. A TableTranslator is installed once in initTestCase and answers
 * only the context and source pairs it was given. Each expected German string therefore proves
 * that the code looked the text up in that exact context; any other lookup finds nothing and the
 * source text stays. Each data-driven slot pairs a _data function that fills the columns with a
 * test function that builds the domain object and compares its output.
 */
#include "Domain/Types/Alarm.h"
#include "Domain/Types/ProtocolEntry.h"
#include "Domain/Types/ShortDescription.h"

#include <QTranslator>
#include <QtTest>

using namespace quorin::domain::types;

// Translates from a fixed table so that the tests see which context each text is looked up in.
class TableTranslator : public QTranslator
{
public:
    // Looks up the exact (context, source) pair and ignores disambiguation and plural count. A
    // missing pair gives a null QString, which QCoreApplication::translate treats as no
    // translation, so it falls back to the source text.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        return table_.value(qMakePair(QByteArray(context), QString::fromUtf8(sourceText)));
    }
    // QCoreApplication::installTranslator returns false for a translator that reports itself
    // empty, and that would fail the QVERIFY in initTestCase. No .qm file is loaded here, so this
    // translator has to claim content.
    bool isEmpty() const override { return false; }

    // A later add for the same context and source replaces the earlier translation.
    void add(const QByteArray& context, const QString& source, const QString& translation)
    {
        table_.insert(qMakePair(context, source), translation);
    }

private:
    // Keyed by context bytes and source text, in the same form that translate receives them.
    QHash<QPair<QByteArray, QString>, QString> table_;
};

class tst_Texts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void protocolDescription_data();
    void protocolDescription();
    void translateArgument_data();
    void translateArgument();
    void shortDescription_data();
    void shortDescription();
    void alarmDescription();

private:
    // Belongs to the test object, so it lives through every test function. It is installed in
    // initTestCase and removed in cleanupTestCase before it is destroyed.
    TableTranslator translator_;
};

void tst_Texts::initTestCase()
{
    // Contexts decide the lookups: SystemLog for protocol texts, SystemLogArg for tr(...)
    // arguments, and AlarmShortDescription and AlarmDescription for alarm texts. A text looked up
    // under any other context is not found.
    translator_.add("SystemLog", "Recording %1 started by %2", "Aufzeichnung %1 gestartet von %2");
    translator_.add("SystemLog", "Set point %1 changed", "Sollwert %1 geändert");
    translator_.add("SystemLogArg", "Temperature", "Temperatur");
    translator_.add("AlarmShortDescription", "Signal %1 above %2", "Signal %1 über %2");
    translator_.add("AlarmDescription", "Door open", "Tür offen");
    QVERIFY(QCoreApplication::installTranslator(&translator_));
}

void tst_Texts::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&translator_);
}

void tst_Texts::protocolDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("expected");

    // Arguments are filled into the translated template, so each one lands where its marker stands
    // in the German text.
    QTest::newRow("translated with arguments")
        << "Recording %1 started by %2" << QVariantList{"R1", "anna"} << "Aufzeichnung R1 gestartet von anna";
    // An argument written as tr(...) is translated itself in the SystemLogArg context. Pressure
    // has no entry, so only its inner text is kept.
    QTest::newRow("translated argument") << "Set point %1 changed" << QVariantList{"tr(Temperature)"}
                                         << QString::fromUtf8("Sollwert Temperatur ge\xC3\xA4ndert");
    QTest::newRow("untranslatable argument kept") << "Set point %1 changed" << QVariantList{"tr(Pressure)"}
                                                  << QString::fromUtf8("Sollwert Pressure ge\xC3\xA4ndert");
    QTest::newRow("percent sign in an argument") << "Recording %1 started by %2" << QVariantList{"50%", "anna"}
                                                 << "Aufzeichnung 50% gestartet von anna";
    // Without masking, the "%2" inside the first argument would take the second argument.
    QTest::newRow("place marker inside an argument")
        << "Recording %1 started by %2" << QVariantList{"R%2", "anna"} << "Aufzeichnung R%2 gestartet von anna";
    // Numeric arguments are written out as plain numbers: the int 7 gives 7 and the double 2.5
    // gives 2.5.
    QTest::newRow("numbers") << "Recording %1 started by %2" << QVariantList{7, 2.5}
                             << "Aufzeichnung 7 gestartet von 2.5";
    QTest::newRow("no translation") << "Unknown %1" << QVariantList{"x"} << "Unknown x";
    QTest::newRow("no arguments") << "Plain text" << QVariantList{} << "Plain text";
    // The expected output shows that quote marks and percent signs pass through untouched, whether
    // they sit in the text or in an argument.
    QTest::newRow("quoted percent sign in the text") << "Level '%' of %1" << QVariantList{"R1"} << "Level '%' of R1";
    QTest::newRow("quoted percent sign in an argument") << "Unknown %1" << QVariantList{"a'%'b"} << "Unknown a'%'b";
}

void tst_Texts::protocolDescription()
{
    QFETCH(QString, description);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, expected);

    // Only the description and the arguments are compared; the time, user id and name do not enter
    // the result.
    const ProtocolEntry entry(QDateTime::currentDateTime(), description, arguments, UserId(1), "anna");
    QCOMPARE(entry.getDescription(), expected);
}

void tst_Texts::translateArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    // Only an argument that is entirely tr(...) is unwrapped. An unknown inner text is returned
    // without its wrapper, text around the wrapper leaves the whole argument as it is, and tr()
    // gives an empty text.
    QTest::newRow("translated") << "tr(Temperature)" << "Temperatur";
    QTest::newRow("unknown source stays inner text") << "tr(Pressure)" << "Pressure";
    QTest::newRow("not the whole text") << "x tr(Temperature)" << "x tr(Temperature)";
    QTest::newRow("plain") << "Temperature" << "Temperature";
    QTest::newRow("empty inner text") << "tr()" << QString();
}

void tst_Texts::translateArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);

    QCOMPARE(ProtocolEntry::translateArgument(argument), expected);
}

void tst_Texts::shortDescription_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("expected");

    // The translation keeps both markers, so T and 40 land in the German sentence. The 40 is an
    // int and prints without decimals.
    QTest::newRow("translated") << "Signal %1 above %2" << QVariantList{"T", 40}
                                << QString::fromUtf8("Signal T \xC3\xBC""ber 40");
    QTest::newRow("untranslated") << "Door %1" << QVariantList{"open"} << "Door open";
    QTest::newRow("no arguments") << "Door" << QVariantList{} << "Door";
    // A chamber or signal name is filled in as it is, its own markers included.
    QTest::newRow("place marker inside an argument")
        << "Chamber %1: %2" << QVariantList{"Lab %2", "too hot"} << "Chamber Lab %2: too hot";
    QTest::newRow("argument ending in a percent sign") << "Chamber %1: %2" << QVariantList{"Lab %", "1 left"}
                                                     << "Chamber Lab %: 1 left";
    // Markers are matched by number, not by position: %2 before %1 swaps the arguments, a repeated
    // %1 is filled twice, a marker with no argument stays literal, and %L1 is filled like %1.
    QTest::newRow("markers out of order") << "%2 before %1" << QVariantList{"a", "b"} << "b before a";
    QTest::newRow("repeated marker") << "%1 and %1 of %2" << QVariantList{"a", "b"} << "a and a of b";
    QTest::newRow("fewer arguments than markers") << "Door %1 of %2" << QVariantList{"A"} << "Door A of %2";
    QTest::newRow("locale marker") << "Door %L1" << QVariantList{"A"} << "Door A";
}

void tst_Texts::shortDescription()
{
    QFETCH(QString, text);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, expected);

    // The translated row can only match through the AlarmShortDescription entry, so toString must
    // look the text up in that context.
    QCOMPARE(ShortDescription(text, arguments).toString(), expected);
}

void tst_Texts::alarmDescription()
{
    // Of all the constructor arguments, only the description text is compared, after the lookup in
    // the AlarmDescription context.
    const Alarm alarm(AlarmId(1), QDateTime(), AlarmType::UNDEFINED, true, AlarmStatus::UNKNOWN_STATUS, UserId(1),
                      "a", ShortDescription(), "Door open", ChamberId(1), "c", {}, {});
    QCOMPARE(alarm.getTranslatedDescription(), QString::fromUtf8("T\xC3\xBCr offen"));
}

// QTEST_GUILESS_MAIN creates the QCoreApplication that installTranslator and translate work on.
QTEST_GUILESS_MAIN(tst_Texts)
#include "tst_Texts.moc"
