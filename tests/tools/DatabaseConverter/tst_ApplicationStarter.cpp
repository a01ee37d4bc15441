// Starting the application after a conversion: the parameter text, the arguments the program
// receives, and the one retry with raised rights when the start is refused.

#include "ApplicationStarter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using applicationstarter::LaunchResult;

namespace {

// "[program] [argument] ...", so that empty and blank-filled arguments show in a failure.
QStringList describe(const QList<QStringList>& calls)
{
    // Each call becomes one line, e.g. {"app", "", "y"} gives "[app] [] [y]", so a failing compare
    // shows which argument differs or is missing, even when it is empty or only blanks.
    QStringList lines;
    for (const QStringList& call : calls)
        lines.append(QLatin1Char('[') + call.join(QStringLiteral("] [")) + QLatin1Char(']'));
    return lines;
}

// Remembers every start it is asked for and answers from a list.
class RecordingLauncher
{
public:
    // The answers are used in order: the first call gets answers_[0], the second answers_[1], and
    // so on.
    explicit RecordingLauncher(const QList<LaunchResult>& answers) : answers_(answers) {}

    applicationstarter::Launcher launcher()
    {
        // The lambda captures this, so the RecordingLauncher must outlive every call made through
        // the returned launcher.
        return [this](const QString& program, const QStringList& arguments) {
            // The program is stored first and the arguments after it, which is the shape of each
            // expected call in the test rows.
            calls_.append(QStringList{program} + arguments);
            // The size is read after the append, so the first call reads index 0; once the list is
            // used up, e.g. a third call with answers {denied, started}, the answer is FAILED.
            return calls_.size() <= answers_.size() ? answers_.at(calls_.size() - 1) : LaunchResult::FAILED;
        };
    }
    const QList<QStringList>& calls() const { return calls_; }

private:
    QList<LaunchResult> answers_;
    QList<QStringList> calls_;
};

} // namespace

class tst_ApplicationStarter : public QObject
{
    Q_OBJECT

private slots:
    void parameterText_data();
    void parameterText();
    void startDetached_data();
    void startDetached();
    void launchWithoutShell();
};

void tst_ApplicationStarter::parameterText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");

    // The first entry is the program and never appears in the text; each later entry gets a
    // leading blank and double quotes around it.
    QTest::newRow("program only") << QStringList{"C:/Quorin/Quorin.exe"} << QString();
    QTest::newRow("two further entries") << QStringList{"C:/Quorin/Quorin.exe", "x", "y"}
                                         << QStringLiteral(" \"x\" \"y\"");
    QTest::newRow("entry with blanks") << QStringList{"app", "C:/My Data/quorin.db"}
                                       << QStringLiteral(" \"C:/My Data/quorin.db\"");
    // Entries are not escaped.
    QTest::newRow("entry with a double quote") << QStringList{"app", "say \"hi\""}
                                               << QStringLiteral(" \"say \"hi\"\"");
    QTest::newRow("empty entry") << QStringList{"app", ""} << QStringLiteral(" \"\"");
    // An empty program is still dropped as the first entry, so only "x" is quoted.
    QTest::newRow("empty program") << QStringList{"", "x"} << QStringLiteral(" \"x\"");
    QTest::newRow("no entries") << QStringList() << QString();
}

void tst_ApplicationStarter::parameterText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QCOMPARE(applicationstarter::parameterText(arguments), text);
}

void tst_ApplicationStarter::startDetached_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<QStringList>>("expectedCalls");

    // The answers are carried as int because the column type is QList<int>; startDetached() casts
    // them back to LaunchResult.
    const int started = static_cast<int>(LaunchResult::STARTED);
    const int denied = static_cast<int>(LaunchResult::ACCESS_DENIED);
    const int failed = static_cast<int>(LaunchResult::FAILED);
    const QString app = QStringLiteral("/opt/quorin/Quorin");

    QTest::newRow("one entry") << QStringList{app} << QList<int>{started} << QList<QStringList>{{app}};
    QTest::newRow("two further entries") << QStringList{app, "x", "y"} << QList<int>{started}
                                         << QList<QStringList>{{app, "x", "y"}};
    // The launcher receives the list as given, so a path with a blank stays one entry and is not
    // split.
    QTest::newRow("entry with blanks stays one argument")
        << QStringList{app, "/home/lab user/quorin.db", "y"} << QList<int>{started}
        << QList<QStringList>{{app, "/home/lab user/quorin.db", "y"}};
    QTest::newRow("program with blanks is not split") << QStringList{"/opt/my apps/Quorin", "x"}
                                                      << QList<int>{started}
                                                      << QList<QStringList>{{"/opt/my apps/Quorin", "x"}};
    // Text that a shell would act on reaches the launcher unchanged, as a single entry.
    QTest::newRow("shell syntax is an ordinary argument")
        << QStringList{app, "$(touch pwned); rm -rf x"} << QList<int>{started}
        << QList<QStringList>{{app, "$(touch pwned); rm -rf x"}};
    QTest::newRow("empty entry keeps its place") << QStringList{app, "", "y"} << QList<int>{started}
                                                 << QList<QStringList>{{app, "", "y"}};

    // After ACCESS_DENIED, exactly one more call is made, with "pkexec" in front of the program
    // and the same arguments.
    QTest::newRow("access denied: once more with raised rights")
        << QStringList{app, "x"} << QList<int>{denied, started}
        << QList<QStringList>{{app, "x"}, {"pkexec", app, "x"}};
    // Both answers are refusals, yet only two calls are recorded, so a second refusal ends the
    // attempts.
    QTest::newRow("denied again: no third try") << QStringList{app} << QList<int>{denied, denied}
                                                << QList<QStringList>{{app}, {"pkexec", app}};
    // A FAILED answer is not retried: only the first call is recorded.
    QTest::newRow("other failure: no second try") << QStringList{app, "x"} << QList<int>{failed}
                                                  << QList<QStringList>{{app, "x"}};

    // With an empty program the launcher is never called, whether or not entries follow and
    // whatever the answers say.
    QTest::newRow("empty program: nothing starts") << QStringList{""} << QList<int>{started} << QList<QStringList>();
    QTest::newRow("empty program with entries: nothing starts")
        << QStringList{"", "x"} << QList<int>{started} << QList<QStringList>();
    QTest::newRow("empty list: nothing starts") << QStringList() << QList<int>{started} << QList<QStringList>();
}

void tst_ApplicationStarter::startDetached()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, answers);
    QFETCH(QList<QStringList>, expectedCalls);

    QList<LaunchResult> results;
    for (const int answer : answers)
        results.append(static_cast<LaunchResult>(answer));
    // The launcher is a local here and startDetached() returns before it goes out of scope, so the
    // captured this stays valid.
    RecordingLauncher launcher(results);
    applicationstarter::startDetached(arguments, launcher.launcher());
    // Both sides go through describe(), so a mismatch prints readable lines instead of nested
    // lists.
    QCOMPARE(describe(launcher.calls()), describe(expectedCalls));
}

void tst_ApplicationStarter::launchWithoutShell()
{
    // The directory and its files are removed when dir is destroyed at the end of the slot.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // A file that may not be run is refused for lack of rights, which asks for the retry.
    const QString document = dir.filePath(QStringLiteral("not-a-program"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    // Owner read and write only, with no execute bit, so starting the file directly is refused.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(applicationstarter::launchWithoutShell(document, {}), LaunchResult::ACCESS_DENIED);

    // A path that does not exist gives FAILED, not ACCESS_DENIED, so startDetached() would not
    // retry it with raised rights.
    QCOMPARE(applicationstarter::launchWithoutShell(dir.filePath(QStringLiteral("missing")), {}),
             LaunchResult::FAILED);
}

QTEST_GUILESS_MAIN(tst_ApplicationStarter)
#include "tst_ApplicationStarter.moc"
