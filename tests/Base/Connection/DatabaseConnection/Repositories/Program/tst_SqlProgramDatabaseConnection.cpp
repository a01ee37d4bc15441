// The program repository on real encrypted files: programs with sections, set points, sub-programs
// and repetitions, and the exchange files that carry them between installations. The signals and
// units come from the configuration repository on the sample generator's configuration database.

#include "RepositoryTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramExchangeFile.h"
#include "Base/Connection/DatabaseConnection/Schema/SchemaCatalogue.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"
#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace quorin::tests;
using namespace quorin::domain::types;
using quorin::base::connection::databaseconnection::DatabaseConnection;
using quorin::base::connection::databaseconnection::databasePassphrase;
using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
using quorin::base::connection::databaseconnection::SchemaCatalogue;
using quorin::base::connection::databaseconnection::shippedPassphrase;
using quorin::base::connection::databaseconnection::SqlConfigurationDatabaseConnection;
using quorin::base::connection::databaseconnection::SqlProgramDatabaseConnection;

namespace {

// Signals of the sample configuration: 2 is in degrees Celsius, 5 in millibar, 4 has a unit text
// the system does not know, and there is no signal 99.
const SignalId celsiusSignal(2);
const SignalId millibarSignal(5);
const SignalId unknownUnitSignal(4);
const SignalId missingSignal(99);
// Matches the application_user row "importer" that init() inserts. Every importFrom() call passes
// this user, and roundTripKeepsTheStructure expects it as the owner of the imported program.
const UserId importingUser(7);

// The order matters: programTableCounts() reports counts in this order, so a literal such as {1,
// 1, 1, 1, 0} reads as program, step, section, set point and repetition. The export test sorts a
// copy before comparing it with the table names found in an exchange file.
const QStringList programTables = {QStringLiteral("program"), QStringLiteral("program_step"),
                                   QStringLiteral("program_section"), QStringLiteral("program_setpoint"),
                                   QStringLiteral("program_step_repetition")};

// Both bounds carry the set point's own unit. This lets the tests check that a relative range is
// converted as a difference and not as an absolute value: 3.6 °F becomes 2 °C, not about −15.8 °C.
ToleranceRange relative(Unit::UnitId unit, float below, float above)
{
    return ToleranceRange(ToleranceRange::RELATIVE_RANGE, UnitValue(unit, below), UnitValue(unit, above));
}

// The section gets an empty ProgramSectionId, so adding it leaves the repository to assign the id.
// The event text is wrapped in a ProgramSectionEvent.
ProgramSection section(const QList<SignalValuePair>& setPoints, int seconds, ProgramSection::TransitionType transition,
                       bool breakpoint, const QString& event)
{
    return ProgramSection(ProgramSectionId(), setPoints, seconds, transition, breakpoint, ProgramSectionEvent(event));
}

// Every test program gets the same type, flag and chamber type 2, and the info text "info of
// <name>". roundTripKeepsTheStructure uses these to check that an import carries the info text and
// chamber type across. The id is left empty so that addProgram() fills it in.
ProgramData program(const QString& name, const UserId& owner)
{
    ChamberTypeData chamberType;
    chamberType.setId(ChamberTypeId(2));
    return ProgramData(ProgramId(), name, owner, QStringLiteral("info of ") + name, ProgramData::TIME_PROGRAM, true,
                       chamberType);
}

// A step list in words, without ids, so that copies in other files compare equal.
QStringList describe(const QList<ProgramStep>& steps)
{
    QStringList words;
    for (const ProgramStep& step : steps) {
        // A sub-program call is written as its order number only, because the called program has
        // another id in each copy. Tests compare the called program's own steps separately.
        if (step.isSubProgram()) {
            words.append(QStringLiteral("%1 sub").arg(step.getOrderNumber()));
            continue;
        }
        const ProgramSection s = step.getSection();
        // The transition is written as an int and the breakpoint as a bool. Values are written as
        // floats, so a set point stored after a unit conversion compares equal to the read-back
        // value.
        QString text = QStringLiteral("%1 section %2s %3 %4 '%5'")
                           .arg(step.getOrderNumber())
                           .arg(s.getDurationInSeconds())
                           .arg(int(s.getTransitionType()))
                           .arg(s.isBreakpoint())
                           .arg(s.getEvent().getMessage());
        // Each set point adds its signal id, value, unit, range type and both bounds. A set point
        // without a range still prints whatever its default range returns, so a range that appears
        // or vanishes changes the text.
        for (const SignalValuePair& setPoint : s.getSetPoints()) {
            const ToleranceRange range = setPoint.getToleranceRange();
            text += QStringLiteral(" [%1: %2 %3 (%4 %5 %6)]")
                        .arg(setPoint.getSignalId().getId())
                        .arg(setPoint.getValue().getValue().toFloat())
                        .arg(int(setPoint.getUnitId()))
                        .arg(int(range.getType()))
                        .arg(range.getLowerBound().getValue().toFloat())
                        .arg(range.getUpperBound().getValue().toFloat());
        }
        words.append(text);
    }
    return words;
}

// Repetitions as positions in the step list, which survive a copy.
QStringList describe(const QList<ProgramStepRepetition>& repetitions, const QList<ProgramStep>& steps)
{
    // Maps a step id to its index in the given list. It returns -1 when the id is not among the
    // steps, which shows up as "-1.." and makes a comparison fail.
    const auto position = [&steps](const ProgramStepId& id) {
        for (int i = 0; i < steps.size(); ++i) {
            if (steps.at(i).getId() == id)
                return i;
        }
        return -1;
    };
    QStringList words;
    // Example: a repetition from the steps at index 0 and index 2, done three times, gives "0..2
    // x3". Indices stay the same after an export and import, while step ids do not.
    for (const ProgramStepRepetition& repetition : repetitions)
        words.append(QStringLiteral("%1..%2 x%3")
                         .arg(position(repetition.getStartStepId()))
                         .arg(position(repetition.getEndStepId()))
                         .arg(repetition.getNumberOfRepetitions()));
    return words;
}

// Tests use this to show a file is unchanged byte for byte. A file that cannot be opened gives an
// empty array, so two unreadable paths hash the same.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test gets a fresh main database and a fresh copy of the configuration database from init(),
// and cleanup() drops them again. The sample files are generated once in initTestCase() and shared
// by all tests.
class tst_SqlProgramDatabaseConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initializeNeedsConnectionsAndTables();
    void roundTripKeepsTheStructure();
    void importingTheSameFileTwiceCountsUp();
    void exportReplacesAnExistingFileWhole_data();
    void exportReplacesAnExistingFileWhole();
    void exportRefusesTargets_data();
    void exportRefusesTargets();
    void exchangeFileKeepsTheShippedPassphrase();
    void failedExportLeavesTheTargetUntouched_data();
    void failedExportLeavesTheTargetUntouched();
    void failedImportChangesNothing_data();
    void failedImportChangesNothing();
    void importOfAMissingFileCreatesNothing_data();
    void importOfAMissingFileCreatesNothing();
    void importReadsTheFileOnly();
    void importOfASubProgramCycleIsRefused_data();
    void importOfASubProgramCycleIsRefused();
    void programThatCallsItselfIsRefused_data();
    void programThatCallsItselfIsRefused();
    void importWhereSectionIdsExistAlready();
    void unknownUnitKeepsTheOldSetpoints_data();
    void unknownUnitKeepsTheOldSetpoints();
    void setpointsAreStoredInTheSignalsUnit();
    void failedStepUpdateChangesNothing();
    void failedRepetitionUpdateChangesNothing();
    void updateStepsAddsUpdatesAndDeletes();
    void repetitionBetweenSections();
    void facadeForwardsToTheRepository();
    void calledProgramIsNotDeleted();
    void deleteTakesSectionsAndSetpointsAlong();
    void stepWithoutItsSectionIsNotCopied_data();
    void stepWithoutItsSectionIsNotCopied();
    void stepWithoutItsSectionIsNotRead_data();
    void stepWithoutItsSectionIsNotRead();
    void writeThatMakesAProgramCallItselfIsRefused_data();
    void writeThatMakesAProgramCallItselfIsRefused();
    void exportRemovesStaleTemporaries_data();
    void exportRemovesStaleTemporaries();
    void setpointThatCannotBeStoredIsRefused_data();
    void setpointThatCannotBeStoredIsRefused();
    void programValueThatCannotBeStoredIsRefused_data();
    void programValueThatCannotBeStoredIsRefused();
    void updateOfAMissingRowFails_data();
    void updateOfAMissingRowFails();

private:
    // A root program "climate" whose steps are a section, the sub-program "warmup", a section and
    // "warmup" again, with two repetitions; returns the root's id.
    ProgramId addProgramWithSubProgramUsedTwice(const QString& name = QStringLiteral("climate"));
    // Exchange files live in a temporary folder that is made anew for every test, so names such as
    // "cycle.qprog" never collide between tests.
    QString exchangePath(const QString& name) const { return exchangeDir_->filePath(name); }
    // Wraps the local path in a file URL, because the repository takes a QUrl. Tests that want a
    // non-file URL call exportProgram() directly.
    bool exportTo(const ProgramId& id, const QString& path) { return repository_->exportProgram(id, QUrl::fromLocalFile(path)); }
    // Every import is done as importingUser, whose id 7 has a row in application_user.
    ProgramId importFrom(const QString& path) { return repository_->importProgram(QUrl::fromLocalFile(path), importingUser); }
    QList<int> programTableCounts();
    // Runs statements on an exchange file, to craft one that the repository would never write.
    bool craftExchangeFile(const QString& path, const QStringList& statements);

    // The generated sample databases. Only the configuration file is read here, and it is always
    // copied before use.
    SampleFiles samples_;
    // The product database. It has its own key, and programs are added to it through repository_.
    std::unique_ptr<TestDatabase> main_;
    // Holds the per-test copy of the configuration database, so that unit changes made by a test
    // do not reach the next test.
    std::unique_ptr<QTemporaryDir> configurationDir_;
    std::unique_ptr<SqliteConnection> configuration_;
    // Gives repository_ the signals and their units; set points are converted into these units
    // when stored.
    std::unique_ptr<SqlConfigurationDatabaseConnection> configurationRepository_;
    std::unique_ptr<QTemporaryDir> exchangeDir_;
    // The object under test. It is wired to main_ and configurationRepository_ through raw
    // pointers.
    std::unique_ptr<SqlProgramDatabaseConnection> repository_;
};

void tst_SqlProgramDatabaseConnection::initTestCase()
{
    // The driver has to be registered before any encrypted file is opened. The metatype
    // registration lets QSignalSpy keep DatabaseConnectionError arguments, which errorCodes() and
    // value<>() read back.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();
    qRegisterMetaType<DatabaseConnectionError>();
    // Seed 0 makes the sample files once for the whole test case; init() works on copies of them.
    QVERIFY(samples_.generate(0));
    // The sample's units are all known; one signal gets a unit text the system does not know.
    bool updated = false;
    // Runs the UPDATE on the generated configuration file with the configuration passphrase. The
    // flag reports whether the statement could run, and it is checked right below.
    readWithKey(samples_.configurationPath(), databasePassphrase(),
                QStringLiteral("UPDATE signal SET unit = 'no such unit' WHERE id = %1").arg(unknownUnitSignal.getId()),
                &updated);
    QVERIFY(updated);
}

void tst_SqlProgramDatabaseConnection::init()
{
    // The product database has a key of its own; the exchange files never use it.
    main_ = std::make_unique<TestDatabase>();
    // Opens with TestDatabase's default key. createMissingTables() then builds the schema,
    // including every table in programTables.
    QVERIFY(main_->open());
    QVERIFY(SchemaCatalogue::createMissingTables(main_->connection(), true));
    // User 3 owns every program that the tests add, and user 7 owns every import, so the user
    // references on program rows resolve.
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO application_user (id, login_name) VALUES (3, 'author'), (7, 'importer')")));

    configurationDir_ = std::make_unique<QTemporaryDir>();
    const QString configurationCopy = configurationDir_->filePath(QStringLiteral("config.db"));
    // A copy per test: failedExportLeavesTheTargetUntouched rewrites a signal's unit in it, and
    // that change must not reach other tests.
    QVERIFY(QFile::copy(samples_.configurationPath(), configurationCopy));
    configuration_ = std::make_unique<SqliteConnection>(uniqueConnectionName(), nullptr);
    QVERIFY(configuration_->openDatabase(configurationCopy, {}, {}, databasePassphrase()));

    configurationRepository_ = std::make_unique<SqlConfigurationDatabaseConnection>();
    // The configuration repository is wired before it is handed on.
    // initializeNeedsConnectionsAndTables shows that the program repository refuses a null
    // configuration repository.
    QVERIFY(configurationRepository_->setDependencies(configuration_.get()));

    exchangeDir_ = std::make_unique<QTemporaryDir>();
    repository_ = std::make_unique<SqlProgramDatabaseConnection>();
    QVERIFY(repository_->setDependencies(&main_->connection(), configurationRepository_.get()));
}

void tst_SqlProgramDatabaseConnection::cleanup()
{
    // Reset in dependency order: the program repository first, since it holds pointers to the main
    // connection and the configuration repository. Then the configuration repository before its
    // connection, and the temporary folders last, after every connection on their files is gone.
    repository_.reset();
    configurationRepository_.reset();
    configuration_.reset();
    main_.reset();
    exchangeDir_.reset();
    configurationDir_.reset();
}

ProgramId tst_SqlProgramDatabaseConnection::addProgramWithSubProgramUsedTwice(const QString& name)
{
    // The sub-program is named after the root plus "_warmup". Several tests find it again through
    // findProgramByName("climate_warmup").
    ProgramData warmup = program(name + QStringLiteral("_warmup"), UserId(3));
    // addProgram() writes the new id into warmup. The step below and both sub-program calls of the
    // root rely on that id.
    if (!repository_->addProgram(warmup))
        return {};
    // The sub-program's single step is 950 mbar with a relative range of 5 below and 10 above, as
    // a 600-second ramp.
    ProgramStep warmupStep(ProgramStepId(), warmup.getId(), 1,
                           section({SignalValuePair(millibarSignal, 950.0f, Unit::MILLIBAR, relative(Unit::MILLIBAR, 5, 10))},
                                   600, ProgramSection::RAMP, false, QString()));
    if (!repository_->addProgramStep(warmupStep))
        return {};

    ProgramData root = program(name, UserId(3));
    if (!repository_->addProgram(root))
        return {};
    // The first set point is given in Fahrenheit with a tolerance of 3.6 and 5.4 degrees either side.
    const QList<ProgramStep> steps = {
        ProgramStep(ProgramStepId(), root.getId(), 1,
                    section({SignalValuePair(celsiusSignal, 77.0f, Unit::DEGREE_FAHRENHEIT,
                                             relative(Unit::DEGREE_FAHRENHEIT, 3.6f, 5.4f)),
                             SignalValuePair(millibarSignal, 1000.0f, Unit::MILLIBAR)},
                            3600, ProgramSection::RAMP, false, QStringLiteral("start"))),
        ProgramStep(ProgramStepId(), root.getId(), 2, warmup),
        ProgramStep(ProgramStepId(), root.getId(), 3,
                    section({SignalValuePair(celsiusSignal, -10.0f, Unit::DEGREE_CELSIUS, relative(Unit::DEGREE_CELSIUS, 1, 2))},
                            120, ProgramSection::JUMP, true, QStringLiteral("open the door"))),
        ProgramStep(ProgramStepId(), root.getId(), 4, warmup),
    };
    QList<ProgramStepId> ids;
    // The loop variable is a copy. addProgramStep() sets the id on that copy, and the copy's id is
    // collected in ids, while steps keeps empty ids. Any failed add returns an empty ProgramId,
    // which callers test against ProgramId().
    for (ProgramStep step : steps) {
        if (!repository_->addProgramStep(step))
            return {};
        ids.append(step.getId());
    }
    // The two repetitions overlap. The first covers the steps at index 0 to 2 three times; the
    // second starts and ends at the two sub-program calls and runs twice. describe() shows them as
    // "0..2 x3" and "1..3 x2".
    ProgramStepRepetition first(ProgramStepRepetitionId(), root.getId(), ids.at(0), ids.at(2), 3);
    ProgramStepRepetition second(ProgramStepRepetitionId(), root.getId(), ids.at(1), ids.at(3), 2);
    if (!repository_->addProgramStepRepetition(first) || !repository_->addProgramStepRepetition(second))
        return {};
    return root.getId();
}

QList<int> tst_SqlProgramDatabaseConnection::programTableCounts()
{
    QList<int> counts;
    // Counts whole tables, not just one program's rows, so any stray insert or delete anywhere
    // changes the result.
    for (const QString& table : programTables)
        counts.append(main_->value(QStringLiteral("SELECT count(*) FROM ") + table).toInt());
    return counts;
}

bool tst_SqlProgramDatabaseConnection::craftExchangeFile(const QString& path, const QStringList& statements)
{
    SqliteConnection file(uniqueConnectionName(), nullptr);
    // Uses the shipped passphrase, the same key an export writes with, as
    // exchangeFileKeepsTheShippedPassphrase shows.
    if (!file.openDatabase(path, {}, {}, shippedPassphrase()))
        return false;
    // As the repository writes it: without the users, references are not checked.
    for (const QString& statement : QStringList{QStringLiteral("PRAGMA foreign_keys = OFF")} + statements) {
        if (!execRaw(file.getDatabase(), statement))
            return false;
    }
    // The file is closed before the test goes on, so the repository opens it on its own
    // afterwards.
    file.closeDatabase();
    return true;
}

void tst_SqlProgramDatabaseConnection::initializeNeedsConnectionsAndTables()
{
    QVERIFY(repository_->initialize());

    // Without setDependencies(), initialize() and getProgramSteps() each emit exactly one
    // CONNECTION_NOT_SET, two errors in all. The read also returns an empty list.
    SqlProgramDatabaseConnection unwired;
    QSignalSpy errors(&unwired, &SqlProgramDatabaseConnection::error);
    QVERIFY(!unwired.initialize());
    QVERIFY(unwired.getProgramSteps(ProgramId(1)).isEmpty());
    QCOMPARE(errorCodes(errors), errorCodes({DatabaseConnectionError::CONNECTION_NOT_SET,
                                             DatabaseConnectionError::CONNECTION_NOT_SET}));
    // A null configuration repository is refused even when the main connection is given.
    QVERIFY(!unwired.setDependencies(&main_->connection(), nullptr));

    // With one program table gone, initialize() on the otherwise wired repository reports failure.
    QVERIFY(main_->exec(QStringLiteral("DROP TABLE program_setpoint")));
    QVERIFY(!repository_->initialize());
}

void tst_SqlProgramDatabaseConnection::roundTripKeepsTheStructure()
{
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    QVERIFY(original != ProgramId());
    const QList<ProgramStep> originalSteps = repository_->getProgramSteps(original);
    QCOMPARE(originalSteps.size(), 4);
    // The original sub-program id is kept to show later that the import made a new sub-program
    // instead of pointing at this one.
    const ProgramId originalWarmup = originalSteps.at(1).getSubProgram().getId();

    // 1. The file holds the program as its program 1 and the sub-program once.
    const QString file = exchangePath(QStringLiteral("climate.qprog"));
    // The export is expected to number the programs in the file itself: the root as id 1 and the
    // sub-program as id 2. The statements crafted in other tests refer to those ids.
    QVERIFY(exportTo(original, file));
    bool readable = false;
    QCOMPARE(readWithKey(file, shippedPassphrase(), QStringLiteral("SELECT program_name FROM program ORDER BY id"),
                         &readable),
             (QList<QVariantList>{{QStringLiteral("climate")}, {QStringLiteral("climate_warmup")}}));
    QVERIFY(readable);

    // 2. Imported, it is a new program with the same structure; the sub-program came in once.
    const QList<int> countsBefore = programTableCounts();
    const ProgramId imported = importFrom(file);
    QVERIFY(imported != ProgramId());
    QVERIFY(imported != original);
    // Index 0 is the program table. The count grows by 2, the root and its sub-program, even
    // though the root calls the sub-program twice.
    QCOMPARE(programTableCounts().at(0), countsBefore.at(0) + 2);

    const ProgramData importedProgram = repository_->getProgram(imported);
    // The name comes from the file's base name plus "_imported". The owner becomes the importing
    // user, and the info text and chamber type are carried over from the file.
    QCOMPARE(importedProgram.getName(), QStringLiteral("climate_imported"));
    QCOMPARE(importedProgram.getUserId(), importingUser);
    QVERIFY(!importedProgram.isEdited());
    QCOMPARE(importedProgram.getInfoText(), QStringLiteral("info of climate"));
    QCOMPARE(importedProgram.getChamberType().getId(), ChamberTypeId(2));

    const QList<ProgramStep> importedSteps = repository_->getProgramSteps(imported);
    QCOMPARE(describe(importedSteps), describe(originalSteps));
    QCOMPARE(describe(repository_->getProgramStepRepetitions(imported), importedSteps),
             describe(repository_->getProgramStepRepetitions(original), originalSteps));
    QCOMPARE(describe(repository_->getProgramStepRepetitions(imported), importedSteps),
             (QStringList{QStringLiteral("0..2 x3"), QStringLiteral("1..3 x2")}));

    const ProgramId importedWarmup = importedSteps.at(1).getSubProgram().getId();
    QCOMPARE(importedSteps.at(3).getSubProgram().getId(), importedWarmup);
    QVERIFY(importedWarmup != originalWarmup);
    // The sub-program gets "<base name>_subimported".
    QCOMPARE(repository_->getProgramName(importedWarmup), QStringLiteral("climate_subimported"));
    QCOMPARE(describe(repository_->getProgramSteps(importedWarmup)), describe(repository_->getProgramSteps(originalWarmup)));

    // 3. The relative tolerance went through as a difference: 3.6 Fahrenheit are 2 degrees Celsius.
    const SignalValuePair temperature = importedSteps.at(0).getSection().getSetPoints().at(0);
    // Set points are stored in the signal's unit, so 77 °F comes back as (77 − 32) × 5 / 9 = 25
    // °C. The relative bounds are converted as differences: 3.6 × 5 / 9 = 2 and 5.4 × 5 / 9 = 3.
    QCOMPARE(temperature.getUnitId(), Unit::DEGREE_CELSIUS);
    QVERIFY(qFuzzyCompare(temperature.getValue().getValue().toFloat(), 25.0f));
    QVERIFY(temperature.getToleranceRange().isRelative());
    QVERIFY(qFuzzyCompare(temperature.getToleranceRange().getLowerBound().getValue().toFloat(), 2.0f));
    QVERIFY(qFuzzyCompare(temperature.getToleranceRange().getUpperBound().getValue().toFloat(), 3.0f));
    // The millibar set point was given without a range and still has none after the round trip.
    QVERIFY(!importedSteps.at(0).getSection().getSetPoints().at(1).hasValidToleranceRange());
}

void tst_SqlProgramDatabaseConnection::importingTheSameFileTwiceCountsUp()
{
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("cycle.qprog"));
    QVERIFY(exportTo(original, file));

    const ProgramId first = importFrom(file);
    const ProgramId second = importFrom(file);
    QVERIFY(first != ProgramId());
    QVERIFY(second != ProgramId());
    // The program is named "climate" but the file "cycle.qprog", and the imported names follow the
    // file. A second import of the same file counts up: "_imported1" for the root and
    // "_subimported1" for its sub-program.
    QCOMPARE(repository_->getProgramName(first), QStringLiteral("cycle_imported"));
    QCOMPARE(repository_->getProgramName(second), QStringLiteral("cycle_imported1"));
    QCOMPARE(repository_->getProgramName(repository_->getProgramSteps(second).at(1).getSubProgram().getId()),
             QStringLiteral("cycle_subimported1"));
    QCOMPARE(repository_->findProgramByName(QStringLiteral("cycle_imported1")), second);
}

void tst_SqlProgramDatabaseConnection::exportReplacesAnExistingFileWhole_data()
{
    // True puts an exchange database with an extra table at the target; false puts a plain text
    // file there.
    QTest::addColumn<bool>("database");
    QTest::newRow("exchange database with other programs and tables") << true;
    QTest::newRow("file that is no database") << false;
}

void tst_SqlProgramDatabaseConnection::exportReplacesAnExistingFileWhole()
{
    QFETCH(bool, database);
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString target = exchangePath(QStringLiteral("existing.qprog"));
    if (database) {
        // The crafted file is encrypted with the shipped passphrase and holds one table that no
        // program export has.
        QVERIFY(craftExchangeFile(target, {QStringLiteral("CREATE TABLE keep (what TEXT)"),
                                           QStringLiteral("INSERT INTO keep VALUES ('precious')")}));
    } else {
        QFile plain(target);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QVERIFY(plain.write("not a database at all") > 0);
    }

    QVERIFY(exportTo(original, target));

    // Replaced as a file: nothing of the old content is left, not even an emptied table.
    bool readable = false;
    // Reads the table list of the replaced file with the shipped passphrase.
    const QList<QVariantList> tables = readWithKey(
        target, shippedPassphrase(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
        &readable);
    QVERIFY(readable);
    QStringList names;
    // SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT keeps, are skipped, so
    // only the tables the export made are compared.
    for (const QVariantList& row : tables) {
        if (!row.first().toString().startsWith(QLatin1String("sqlite_")))
            names.append(row.first().toString());
    }
    QStringList expected = programTables;
    expected.sort();
    // Only the program tables are left; the table "keep" is gone, not merely emptied.
    QCOMPARE(names, expected);
    // QDir::Hidden is included so that a dot-named temporary file left over from the export would
    // show up here.
    QCOMPARE(QDir(exchangeDir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("existing.qprog")});
}

void tst_SqlProgramDatabaseConnection::exportRefusesTargets_data()
{
    QTest::addColumn<QString>("target");
    // Besides the two literal URLs, the upper-case words are replaced in the test by paths that
    // are built at run time.
    QTest::newRow("empty") << QString();
    QTest::newRow("not a local file") << QStringLiteral("https://example.org/program.qprog");
    QTest::newRow("the product database") << QStringLiteral("MAIN");
    QTest::newRow("the product database by another path") << QStringLiteral("MAIN_DOTTED");
    QTest::newRow("the product database through a link") << QStringLiteral("MAIN_LINK");
    QTest::newRow("a folder") << QStringLiteral("FOLDER");
    QTest::newRow("the configuration database") << QStringLiteral("CONFIG");
    // A second name of the same file, as a bind mount of its folder gives one.
    QTest::newRow("the product database by a hard link") << QStringLiteral("MAIN_HARDLINK");
    QTest::newRow("the configuration database by a hard link") << QStringLiteral("CONFIG_HARDLINK");
    QTest::newRow("the product database's journal") << QStringLiteral("MAIN_JOURNAL");
}

void tst_SqlProgramDatabaseConnection::exportRefusesTargets()
{
    QFETCH(QString, target);
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QFileInfo mainFile(main_->filePath());
    const QFileInfo configurationFile(configurationDir_->filePath(QStringLiteral("config.db")));
    QUrl url(target);
    // Each word names the product or configuration database in a different way: directly, through
    // a path with "/./", through a symbolic link made by QFile::link, or through a hard link.
    if (target == QLatin1String("MAIN")) {
        url = QUrl::fromLocalFile(mainFile.filePath());
    } else if (target == QLatin1String("MAIN_DOTTED")) {
        url = QUrl::fromLocalFile(mainFile.absolutePath() + QStringLiteral("/./") + mainFile.fileName());
    } else if (target == QLatin1String("MAIN_LINK")) {
        const QString link = exchangePath(QStringLiteral("link.qprog"));
        QVERIFY(QFile::link(mainFile.filePath(), link));
        url = QUrl::fromLocalFile(link);
    } else if (target == QLatin1String("FOLDER")) {
        url = QUrl::fromLocalFile(exchangeDir_->path());
    } else if (target == QLatin1String("CONFIG")) {
        url = QUrl::fromLocalFile(configurationFile.filePath());
    } else if (target.endsWith(QLatin1String("_HARDLINK"))) {
#ifdef Q_OS_UNIX
        const QString original = target.startsWith(QLatin1String("MAIN")) ? mainFile.filePath() : configurationFile.filePath();
        const QString link = exchangePath(QStringLiteral("hardlink.qprog"));
        // POSIX link() returns 0 on success and makes a second directory entry for the same file.
        QCOMPARE(::link(QFile::encodeName(original).constData(), QFile::encodeName(link).constData()), 0);
        url = QUrl::fromLocalFile(link);
#else
        QSKIP("hard links are made with POSIX link() here");
#endif
    } else if (target == QLatin1String("MAIN_JOURNAL")) {
        // The path of SQLite's rollback journal next to the product database. The check at the end
        // makes sure that the refused export did not create it.
        url = QUrl::fromLocalFile(mainFile.filePath() + QStringLiteral("-journal"));
    }
    // Counts and hashes are taken first, to prove that the refused export changed neither database
    // in any way.
    const QList<int> counts = programTableCounts();
    const QByteArray mainHash = fileHash(mainFile.filePath());
    const QByteArray configurationHash = fileHash(configurationFile.filePath());

    EventLog log;
    QVERIFY(!repository_->exportProgram(original, url));
    // Every refused target, from an empty URL to a hard link, is expected to log a warning
    // containing "Could not open file".
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Could not open file")));
    QCOMPARE(programTableCounts(), counts);
    QCOMPARE(fileHash(mainFile.filePath()), mainHash);
    QCOMPARE(fileHash(configurationFile.filePath()), configurationHash);
    if (target == QLatin1String("MAIN_JOURNAL"))
        QVERIFY(!QFileInfo::exists(url.toLocalFile()));
    QCOMPARE(repository_->getProgramSteps(original).size(), 4);
}

void tst_SqlProgramDatabaseConnection::exchangeFileKeepsTheShippedPassphrase()
{
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("moving.qprog"));
    // The old value is saved, and it is put back before any QVERIFY. QVERIFY returns at its first
    // failure and would otherwise leave the variable set for the tests that follow.
    const QByteArray previous = qgetenv("QUORIN_DATABASE_KEY");
    qputenv("QUORIN_DATABASE_KEY", "installation-specific-key");
    EventLog log;
    const bool exported = exportTo(original, file);
    const ProgramId imported = importFrom(file);
    // isNull() tells an unset variable from one that is set but empty, so each case is restored as
    // it was.
    if (previous.isNull())
        qunsetenv("QUORIN_DATABASE_KEY");
    else
        qputenv("QUORIN_DATABASE_KEY", previous);
    QVERIFY(exported);
    QVERIFY(imported != ProgramId());

    bool readable = false;
    // The installation key set in the environment cannot open the file, but the shipped passphrase
    // can, and it finds both programs.
    readWithKey(file, QStringLiteral("installation-specific-key"), QStringLiteral("SELECT count(*) FROM program"),
                &readable);
    QVERIFY(!readable);
    QCOMPARE(readWithKey(file, shippedPassphrase(), QStringLiteral("SELECT count(*) FROM program"), &readable),
             (QList<QVariantList>{{2}}));
    QVERIFY(readable);
    // No logged event may contain the text of the shipped passphrase.
    for (const QString& event : log.events())
        QVERIFY2(!event.contains(shippedPassphrase()), qPrintable(event));
}

void tst_SqlProgramDatabaseConnection::failedExportLeavesTheTargetUntouched_data()
{
    QTest::addColumn<QString>("fault");
    // Set points are written after the root program's record.
    QTest::newRow("set point whose unit became unknown") << QStringLiteral("UNIT");
    // Repetitions are written last, after every step of the program.
    QTest::newRow("repetition of a step the program lacks")
        << QStringLiteral("UPDATE program_step_repetition SET end_step_id = 9999 WHERE num_repetitions = 2");
}

void tst_SqlProgramDatabaseConnection::failedExportLeavesTheTargetUntouched()
{
    QFETCH(QString, fault);
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    // Signal 5 is millibarSignal, and "furlong" is not a known unit. Both repositories are wired
    // again so that no unit learned before the change is kept.
    if (fault == QLatin1String("UNIT")) {
        QVERIFY(execRaw(configuration_->getDatabase(), QStringLiteral("UPDATE signal SET unit = 'furlong' WHERE id = 5")));
        // Wired again, as after a new configuration database: no unit is remembered.
        QVERIFY(configurationRepository_->setDependencies(configuration_.get()));
        QVERIFY(repository_->setDependencies(&main_->connection(), configurationRepository_.get()));
    } else {
        // In the other row, the SQL runs on the product database and points the twice-done
        // repetition at a step id that does not exist.
        QVERIFY(main_->exec(fault));
    }
    const QString target = exchangePath(QStringLiteral("previous.qprog"));
    {
        QFile previous(target);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        QVERIFY(previous.write("the previous export") > 0);
    }
    const QByteArray before = fileHash(target);

    QVERIFY(!exportTo(original, target));
    QCOMPARE(fileHash(target), before);
    // Besides the previous file keeping its bytes, no temporary file is left in the folder.
    QCOMPARE(QDir(exchangeDir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("previous.qprog")});

    // Without a target, a failed export leaves no file at all.
    QVERIFY(!exportTo(original, exchangePath(QStringLiteral("new.qprog"))));
    QVERIFY(!QFileInfo::exists(exchangePath(QStringLiteral("new.qprog"))));
}

void tst_SqlProgramDatabaseConnection::failedImportChangesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // Each row has a statement run on the exported file and the warning expected from the import.
    // In the file the root is program 1 and the sub-program is program 2, and signal 99 has no row
    // in the configuration.
    QTest::newRow("set point of the sub-program without a known unit")
        << QStringLiteral("UPDATE program_setpoint SET signal_id = 99 WHERE program_section_id IN "
                          "(SELECT section_id FROM program_step WHERE program_id = 2)")
        << QStringLiteral("Can't write setpoint to database with invalid unit");
    QTest::newRow("repetition of a step the program lacks")
        << QStringLiteral("UPDATE program_step_repetition SET start_step_id = 999 WHERE program_id = 1")
        << QStringLiteral("Could not add program step repetition");
    QTest::newRow("sub-program missing")
        << QStringLiteral("DELETE FROM program WHERE id = 2") << QStringLiteral("Could not import subprogram");
    QTest::newRow("root program missing")
        << QStringLiteral("DELETE FROM program WHERE id = 1") << QStringLiteral("No program found");
    // An empty message marks this row as the control: the change is harmless and the import should
    // succeed.
    QTest::newRow("control: a file with one set point less")
        << QStringLiteral("DELETE FROM program_setpoint WHERE rowid IN (SELECT min(rowid) FROM program_setpoint)")
        << QString();
}

void tst_SqlProgramDatabaseConnection::failedImportChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("cycle.qprog"));
    QVERIFY(exportTo(original, file));
    // The fault is applied to the exported file itself, which stays otherwise as the export wrote
    // it.
    QVERIFY(craftExchangeFile(file, {fault}));
    const QList<int> counts = programTableCounts();

    EventLog log;
    const ProgramId imported = importFrom(file);
    if (message.isEmpty()) {
        // A control row: a file with one set point less imports fine.
        QVERIFY(imported != ProgramId());
        return;
    }
    QCOMPARE(imported, ProgramId());
    QVERIFY2(log.has(QStringLiteral("warning"), message), qPrintable(log.events().join(QLatin1Char('\n'))));
    // A failed import leaves every program table as it was, including the sub-program, which would
    // have been written before the root's bad repetition.
    QCOMPARE(programTableCounts(), counts);
    QCOMPARE(repository_->findProgramByName(QStringLiteral("cycle_imported")), ProgramId());
    QCOMPARE(repository_->findProgramByName(QStringLiteral("cycle_subimported")), ProgramId());
}

void tst_SqlProgramDatabaseConnection::importOfAMissingFileCreatesNothing_data()
{
    QTest::addColumn<QString>("url");
    // "MISSING" becomes a path in the exchange folder at which no file exists.
    QTest::newRow("missing file") << QStringLiteral("MISSING");
    QTest::newRow("not a local file") << QStringLiteral("https://example.org/program.qprog");
    QTest::newRow("empty") << QString();
}

void tst_SqlProgramDatabaseConnection::importOfAMissingFileCreatesNothing()
{
    QFETCH(QString, url);
    const QString missing = exchangePath(QStringLiteral("missing.qprog"));
    const QUrl file = url == QLatin1String("MISSING") ? QUrl::fromLocalFile(missing) : QUrl(url);
    const QList<int> counts = programTableCounts();
    EventLog log;
    QCOMPARE(repository_->importProgram(file, importingUser), ProgramId());
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Could not open file")));
    // Opening a path with SQLite would create the file by default; the import has to leave the
    // missing file missing.
    QVERIFY(!QFileInfo::exists(missing));
    QCOMPARE(programTableCounts(), counts);
}

void tst_SqlProgramDatabaseConnection::importReadsTheFileOnly()
{
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("shared.qprog"));
    QVERIFY(exportTo(original, file));
    // The hash before and after shows that the import left the exchange file's bytes exactly as
    // they were.
    const QByteArray before = fileHash(file);
    QVERIFY(importFrom(file) != ProgramId());
    QCOMPARE(fileHash(file), before);

    // A file that is no exchange file is read, refused and left alone.
    const QString plain = exchangePath(QStringLiteral("notes.txt"));
    {
        QFile notes(plain);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(notes.write("shopping list") > 0);
    }
    const QByteArray plainBefore = fileHash(plain);
    const QList<int> counts = programTableCounts();
    QCOMPARE(importFrom(plain), ProgramId());
    QCOMPARE(fileHash(plain), plainBefore);
    QCOMPARE(programTableCounts(), counts);
}

void tst_SqlProgramDatabaseConnection::importOfASubProgramCycleIsRefused_data()
{
    QTest::addColumn<QStringList>("call");
    // Each row adds one more step, at order number 9, that calls program 1 or 2 of the file, which
    // closes a cycle between the root and its sub-program.
    QTest::newRow("program calls itself")
        << QStringList{QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (1, 9, 2, 1)")};
    QTest::newRow("sub-program calls its caller")
        << QStringList{QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (2, 9, 2, 1)")};
    QTest::newRow("sub-program calls itself")
        << QStringList{QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (2, 9, 2, 2)")};
    // Another writer's file may hold the step type as a blob, or as text in a column without a type.
    QTest::newRow("program calls itself, step type a blob")
        << QStringList{QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (1, 9, x'32', 1)")};
    QTest::newRow("sub-program calls its caller, step type a blob")
        << QStringList{QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (2, 9, x'32', 1)")};
    // The table is rebuilt without column types, so the column has no type affinity and the
    // literal '2' is stored as text. The old rows are copied across first, so only the new step
    // differs.
    QTest::newRow("program calls itself, step type text")
        << QStringList{QStringLiteral("ALTER TABLE program_step RENAME TO typed_step"),
                       QStringLiteral("CREATE TABLE program_step (id INTEGER PRIMARY KEY AUTOINCREMENT, program_id, "
                                      "order_number, step_type, section_id, sub_program_id)"),
                       QStringLiteral("INSERT INTO program_step SELECT * FROM typed_step"),
                       QStringLiteral("DROP TABLE typed_step"),
                       QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) VALUES (1, 9, '2', 1)")};
}

void tst_SqlProgramDatabaseConnection::importOfASubProgramCycleIsRefused()
{
    QFETCH(QStringList, call);
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("loop.qprog"));
    QVERIFY(exportTo(original, file));
    QVERIFY(craftExchangeFile(file, call));
    const QList<int> counts = programTableCounts();

    EventLog log;
    QCOMPARE(importFrom(file), ProgramId());
    // A cycle in any form is refused with a warning containing "calls itself", and nothing is
    // written.
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("calls itself")));
    QCOMPARE(programTableCounts(), counts);
}

void tst_SqlProgramDatabaseConnection::programThatCallsItselfIsRefused_data()
{
    QTest::addColumn<bool>("throughAnother");
    QTest::newRow("directly") << false;
    QTest::newRow("through its sub-program") << true;
}

void tst_SqlProgramDatabaseConnection::programThatCallsItselfIsRefused()
{
    QFETCH(bool, throughAnother);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const ProgramId warmup = repository_->findProgramByName(QStringLiteral("climate_warmup"));
    // Writes refuse such a step; an older file may hold one all the same.
    QVERIFY(main_->exec(QStringLiteral("INSERT INTO program_step (program_id, order_number, step_type, sub_program_id) "
                                       "VALUES (%1, 9, 2, %2)")
                            .arg((throughAnother ? warmup : root).getId())
                            .arg(root.getId())));

    EventLog log;
    // Reading the looping program yields no steps at all, and exporting it makes no file.
    QVERIFY(repository_->getProgramSteps(root).isEmpty());
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("calls itself")));
    const QString target = exchangePath(QStringLiteral("loop.qprog"));
    QVERIFY(!exportTo(root, target));
    QVERIFY(!QFileInfo::exists(target));
    // A program that is only called by the loop can still be read.
    if (!throughAnother)
        QCOMPARE(repository_->getProgramSteps(warmup).size(), 1);
}

void tst_SqlProgramDatabaseConnection::importWhereSectionIdsExistAlready()
{
    const ProgramId original = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("other.qprog"));
    QVERIFY(exportTo(original, file));
    bool readable = false;
    const QList<QVariantList> fileSections =
        readWithKey(file, shippedPassphrase(), QStringLiteral("SELECT id FROM program_section ORDER BY id"), &readable);
    QVERIFY(readable);
    // The file's section ids are taken in this database already.
    for (const QVariantList& row : fileSections)
        QCOMPARE(main_->value(QStringLiteral("SELECT count(*) FROM program_section WHERE id = %1").arg(row.first().toInt())).toInt(), 1);
    const QStringList before = describe(repository_->getProgramSteps(original));

    const ProgramId imported = importFrom(file);
    QVERIFY(imported != ProgramId());
    QCOMPARE(describe(repository_->getProgramSteps(imported)), before);
    QCOMPARE(describe(repository_->getProgramSteps(original)), before);
    // Each copy has three sections, the root's two section steps and the sub-program's one, so the
    // original and the import together make 2 × 3 = 6.
    QCOMPARE(main_->value(QStringLiteral("SELECT count(*) FROM program_section")).toInt(), 2 * 3);
}

void tst_SqlProgramDatabaseConnection::unknownUnitKeepsTheOldSetpoints_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("signal");
    // position is where the bad set point goes in the replacement list. Signal 99 has no row in
    // the configuration, and signal 4 has a unit text the system does not know.
    QTest::newRow("second signal without a row") << 1 << missingSignal.getId();
    QTest::newRow("second signal with a unit the system does not know") << 1 << unknownUnitSignal.getId();
    QTest::newRow("first signal without a row") << 0 << missingSignal.getId();
}

void tst_SqlProgramDatabaseConnection::unknownUnitKeepsTheOldSetpoints()
{
    QFETCH(int, position);
    QFETCH(int, signal);
    ProgramSection kept = section({SignalValuePair(celsiusSignal, 20.0f, Unit::DEGREE_CELSIUS),
                                   SignalValuePair(millibarSignal, 900.0f, Unit::MILLIBAR)},
                                  60, ProgramSection::RAMP, false, QString());
    QVERIFY(repository_->addSection(kept));
    const QList<SignalValuePair> before = repository_->getProgramSectionSetpoints(kept.getId());
    QCOMPARE(before.size(), 2);

    QList<SignalValuePair> replacement{SignalValuePair(celsiusSignal, 30.0f, Unit::DEGREE_CELSIUS)};
    // Position 0 puts the bad set point first; position 1 puts it after the valid 30 °C one, which
    // could otherwise be written before the failure.
    replacement.insert(position, SignalValuePair(SignalId(signal), 1.0f, Unit::NO_UNIT));
    EventLog log;
    // The call fails as a whole: the two old set points remain, and the 30 °C one is not stored
    // either.
    QVERIFY(!repository_->addSetpoints(kept.getId(), replacement));
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("Can't write setpoint to database with invalid unit")));
    QCOMPARE(repository_->getProgramSectionSetpoints(kept.getId()), before);
}

void tst_SqlProgramDatabaseConnection::setpointsAreStoredInTheSignalsUnit()
{
    // 212 °F with a relative range of 9 and 18 °F. Signal 2 is in Celsius, so the stored values
    // should be (212 − 32) × 5 / 9 = 100, 9 × 5 / 9 = 5 and 18 × 5 / 9 = 10.
    ProgramSection written = section({SignalValuePair(celsiusSignal, 212.0f, Unit::DEGREE_FAHRENHEIT,
                                                      relative(Unit::DEGREE_FAHRENHEIT, 9.0f, 18.0f))},
                                     60, ProgramSection::RAMP, false, QString());
    QVERIFY(repository_->addSection(written));
    // The raw columns are read, so the check sees the stored numbers rather than values converted
    // on reading.
    const QList<QVariantList> rows = main_->rows(QStringLiteral(
        "SELECT setpoint, tolerance_range_min, tolerance_range_max FROM program_setpoint WHERE program_section_id = %1")
                                                    .arg(written.getId().getId()));
    QCOMPARE(rows.size(), 1);
    QVERIFY(qFuzzyCompare(rows.first().at(0).toFloat(), 100.0f));
    QVERIFY(qFuzzyCompare(rows.first().at(1).toFloat(), 5.0f));
    QVERIFY(qFuzzyCompare(rows.first().at(2).toFloat(), 10.0f));
}

void tst_SqlProgramDatabaseConnection::failedStepUpdateChangesNothing()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    QList<ProgramStep> steps = repository_->getProgramSteps(root);
    const QStringList before = describe(steps);
    const QList<int> counts = programTableCounts();

    // Written in order: a changed step, a new one, an unchanged one, then a change whose set point
    // cannot be written; the last step is dropped.
    ProgramSection longer = steps.at(0).getSection();
    // A changed duration that the update would write first, before the broken step is reached.
    longer.setDurationInSeconds(9999);
    ProgramSection broken = steps.at(2).getSection();
    // Signal 99 has no row in the configuration, so this set point has no unit to be stored in.
    broken.setSetPoints({SignalValuePair(missingSignal, 1.0f, Unit::NO_UNIT)});
    QList<ProgramStep> changed = {steps.at(0),
                                  ProgramStep(ProgramStepId(), root, 5,
                                              section({SignalValuePair(celsiusSignal, 5.0f, Unit::DEGREE_CELSIUS)}, 10,
                                                      ProgramSection::JUMP, false, QString())),
                                  steps.at(1), steps.at(2)};
    changed[0].setSection(longer);
    changed[3].setSection(broken);
    // A copy of the input. Comparing against it afterwards shows that a failed update leaves the
    // caller's list alone, for example without ids on the new step.
    const QList<ProgramStep> given = changed;

    QVERIFY(!repository_->updateProgramSteps(root, changed));
    QCOMPARE(changed, given);
    QCOMPARE(describe(repository_->getProgramSteps(root)), before);
    QCOMPARE(programTableCounts(), counts);
}

void tst_SqlProgramDatabaseConnection::failedRepetitionUpdateChangesNothing()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const QList<ProgramStep> steps = repository_->getProgramSteps(root);
    const QList<ProgramStepRepetition> before = repository_->getProgramStepRepetitions(root);

    // The second new repetition belongs to no program and is refused by the foreign key.
    QList<ProgramStepRepetition> changed{
        ProgramStepRepetition(ProgramStepRepetitionId(), root, steps.at(0).getId(), steps.at(1).getId(), 5),
        ProgramStepRepetition(ProgramStepRepetitionId(), ProgramId(999), steps.at(2).getId(), steps.at(3).getId(), 5),
    };
    QVERIFY(!repository_->updateProgramStepRepetitions(root, changed));
    // The first repetition gets no id although it comes before the refused one, so nothing of the
    // failed update shows up, neither in the list nor in the database.
    QCOMPARE(changed.at(0).getId(), ProgramStepRepetitionId());
    QCOMPARE(repository_->getProgramStepRepetitions(root), before);
}

void tst_SqlProgramDatabaseConnection::updateStepsAddsUpdatesAndDeletes()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    QList<ProgramStep> steps = repository_->getProgramSteps(root);
    const ProgramSectionId droppedSection = steps.at(2).getSection().getId();

    // Keep the first two, change the first's duration, drop the rest, add a new section step.
    QList<ProgramStep> changed = steps.mid(0, 2);
    ProgramSection first = changed.at(0).getSection();
    first.setDurationInSeconds(7200);
    changed[0].setSection(first);
    changed.append(ProgramStep(ProgramStepId(), root, 3,
                               section({SignalValuePair(millibarSignal, 990.0f, Unit::MILLIBAR)}, 30,
                                       ProgramSection::JUMP, false, QStringLiteral("new"))));
    QVERIFY(repository_->updateProgramSteps(root, changed));
    // On success the new step and its new section both get ids written into the list, so the list
    // compares equal with what is read back.
    QVERIFY(changed.at(2).getId() != ProgramStepId());
    QVERIFY(changed.at(2).getSection().getId() != ProgramSectionId());

    const QList<ProgramStep> read = repository_->getProgramSteps(root);
    QCOMPARE(read, changed);
    QCOMPARE(read.at(0).getSection().getDurationInSeconds(), 7200);
    // A deleted step takes its section and set points along.
    QCOMPARE(main_->value(QStringLiteral("SELECT count(*) FROM program_section WHERE id = %1").arg(droppedSection.getId())).toInt(), 0);
    QCOMPARE(main_->value(QStringLiteral("SELECT count(*) FROM program_setpoint WHERE program_section_id = %1")
                              .arg(droppedSection.getId())).toInt(), 0);
}

void tst_SqlProgramDatabaseConnection::repetitionBetweenSections()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const QList<ProgramStep> steps = repository_->getProgramSteps(root);
    const ProgramStepRepetition found =
        repository_->getProgramStepRepetition(steps.at(0).getSection().getId(), steps.at(2).getSection().getId());
    QCOMPARE(found.getNumberOfRepetitions(), 3);
    QCOMPARE(found.getStartStepId(), steps.at(0).getId());
    QVERIFY(repository_->containsProgramStepRepetitions(found));
    // With start and end swapped no repetition matches, and the default ProgramStepRepetition
    // comes back.
    QCOMPARE(repository_->getProgramStepRepetition(steps.at(2).getSection().getId(), steps.at(0).getSection().getId()),
             ProgramStepRepetition());
}

void tst_SqlProgramDatabaseConnection::facadeForwardsToTheRepository()
{
    // The test's own repository is destroyed first. The facade is given the bare configuration
    // connection and builds what it needs from it.
    repository_.reset();
    DatabaseConnection facade(false, nullptr);
    QVERIFY(facade.setDependencies(&main_->connection(), configuration_.get()));
    QVERIFY(facade.initialize());

    ProgramData added = program(QStringLiteral("facade"), UserId(3));
    QVERIFY(facade.addProgram(added));
    ProgramStep step(ProgramStepId(), added.getId(), 1,
                     section({SignalValuePair(celsiusSignal, 40.0f, Unit::DEGREE_CELSIUS)}, 60, ProgramSection::RAMP,
                             false, QString()));
    QVERIFY(facade.addProgramStep(step));
    const QString file = exchangePath(QStringLiteral("facade.qprog"));
    // Export, import and both reads go through the facade, and the import is named after the file
    // as with the repository itself.
    QVERIFY(facade.exportProgram(added.getId(), QUrl::fromLocalFile(file)));
    const ProgramId imported = facade.importProgram(QUrl::fromLocalFile(file), importingUser);
    QCOMPARE(facade.getProgramName(imported), QStringLiteral("facade_imported"));
    QCOMPARE(describe(facade.getProgramSteps(imported)), describe(facade.getProgramSteps(added.getId())));
}

void tst_SqlProgramDatabaseConnection::calledProgramIsNotDeleted()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const ProgramId warmup = repository_->findProgramByName(QStringLiteral("climate_warmup"));
    const QList<int> counts = programTableCounts();

    // Its id would go to the next new program, and the caller would call that one.
    EventLog log;
    // The sub-program is still called by the root. The refusal logs a warning that names the
    // caller in quotes, and no row changes.
    QVERIFY(!repository_->deleteProgram(warmup));
    QVERIFY2(log.has(QStringLiteral("warning"), QStringLiteral("\"climate\"")), qPrintable(log.events().join(QLatin1Char('\n'))));
    QCOMPARE(programTableCounts(), counts);
    QCOMPARE(describe(repository_->getProgramSteps(root)).size(), 4);
    QCOMPARE(repository_->getProgramName(warmup), QStringLiteral("climate_warmup"));

    // Once nothing calls it, it goes.
    QVERIFY(repository_->deleteProgram(root));
    QVERIFY(repository_->deleteProgram(warmup));
    QCOMPARE(programTableCounts(), (QList<int>{0, 0, 0, 0, 0}));
}

void tst_SqlProgramDatabaseConnection::deleteTakesSectionsAndSetpointsAlong()
{
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const ProgramId warmup = repository_->findProgramByName(QStringLiteral("climate_warmup"));

    // program, step, section, set point, repetition: the sub-program's own rows stay.
    QVERIFY(repository_->deleteProgram(root));
    // Both repetitions belong to the root, so 0 remain. The sub-program keeps its own program,
    // step, section and set point rows.
    QCOMPARE(programTableCounts(), (QList<int>{1, 1, 1, 1, 0}));

    // Without the cascades of the foreign keys, as on a file whose tables have none.
    QVERIFY(main_->exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    QVERIFY(repository_->deleteProgram(warmup));
    QCOMPARE(programTableCounts(), (QList<int>{0, 0, 0, 0, 0}));
}

void tst_SqlProgramDatabaseConnection::stepWithoutItsSectionIsNotCopied_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

void tst_SqlProgramDatabaseConnection::stepWithoutItsSectionIsNotCopied()
{
    QFETCH(bool, import);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const QString file = exchangePath(QStringLiteral("gap.qprog"));
    const QString firstSection =
        QStringLiteral("DELETE FROM program_section WHERE id = (SELECT section_id FROM program_step WHERE program_id = %1 "
                       "ORDER BY order_number LIMIT 1)");
    EventLog log;
    if (import) {
        QVERIFY(exportTo(root, file));
        // The file's root loses the section of its first step, and the import is refused without
        // adding any rows.
        QVERIFY(craftExchangeFile(file, {firstSection.arg(1)}));
        const QList<int> counts = programTableCounts();
        QCOMPARE(importFrom(file), ProgramId());
        QCOMPARE(programTableCounts(), counts);
    } else {
        // With foreign keys off, deleting the section is neither refused nor cascaded, so the step
        // keeps a section id whose row is gone.
        QVERIFY(main_->exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(main_->exec(firstSection.arg(root.getId())));
        QVERIFY(!exportTo(root, file));
        QVERIFY(!QFileInfo::exists(file));
    }
    // Both directions log a warning that contains "has no section".
    QVERIFY2(log.has(QStringLiteral("warning"), QStringLiteral("has no section")), qPrintable(log.events().join(QLatin1Char('\n'))));
}

void tst_SqlProgramDatabaseConnection::stepWithoutItsSectionIsNotRead_data()
{
    QTest::addColumn<QString>("damage");
    // The string keeps its own %1. arg(firstStep) pastes it into each damage statement, and
    // damage.arg(root.getId()) fills it later. For a root id of 2, the subquery ends in "WHERE
    // program_id = 2 ORDER BY order_number LIMIT 1".
    const QString firstStep =
        QStringLiteral("(SELECT id FROM program_step WHERE program_id = %1 ORDER BY order_number LIMIT 1)");
    QTest::newRow("section row gone") << QStringLiteral("DELETE FROM program_section WHERE id = (SELECT section_id "
                                                        "FROM program_step WHERE id = %1)")
                                             .arg(firstStep);
    QTest::newRow("section id NULL") << QStringLiteral("UPDATE program_step SET section_id = NULL WHERE id = %1")
                                            .arg(firstStep);
}

// An empty section in place of a missing one would be stored by the next save of the program.
void tst_SqlProgramDatabaseConnection::stepWithoutItsSectionIsNotRead()
{
    QFETCH(QString, damage);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    QCOMPARE(repository_->getProgramSteps(root).size(), 4);
    // Foreign keys are switched off so that the damage is neither refused nor cascaded into the
    // step.
    QVERIFY(main_->exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    QVERIFY(main_->exec(damage.arg(root.getId())));
    QSignalSpy errors(repository_.get(), &SqlProgramDatabaseConnection::error);
    EventLog log;

    QVERIFY(repository_->getProgramSteps(root).isEmpty());
    // Exactly one error, UNEXPECTED_RESULT, and no steps at all: the read gives up instead of
    // handing back an empty section.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().value<DatabaseConnectionError>(), DatabaseConnectionError::UNEXPECTED_RESULT);
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("has no section")));
}

void tst_SqlProgramDatabaseConnection::writeThatMakesAProgramCallItselfIsRefused_data()
{
    QTest::addColumn<QString>("write");
    // ADD lets the root call itself. ADD_THROUGH lets the sub-program call the root that calls it.
    // UPDATE turns the sub-program's section step into a call of the root. UPDATE_LIST appends a
    // call of the root to the root's own step list.
    QTest::newRow("added step calls its program") << QStringLiteral("ADD");
    QTest::newRow("added step calls a caller of its program") << QStringLiteral("ADD_THROUGH");
    QTest::newRow("updated step calls a caller of its program") << QStringLiteral("UPDATE");
    QTest::newRow("step list with a call of its program") << QStringLiteral("UPDATE_LIST");
}

void tst_SqlProgramDatabaseConnection::writeThatMakesAProgramCallItselfIsRefused()
{
    QFETCH(QString, write);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const ProgramId warmup = repository_->findProgramByName(QStringLiteral("climate_warmup"));
    const ProgramData rootRecord = repository_->getProgram(root);
    const QStringList rootSteps = describe(repository_->getProgramSteps(root));
    const QStringList warmupSteps = describe(repository_->getProgramSteps(warmup));
    const QList<int> counts = programTableCounts();

    QSignalSpy errors(repository_.get(), &SqlProgramDatabaseConnection::error);
    EventLog log;
    bool written = true;
    if (write == QLatin1String("ADD")) {
        ProgramStep call(ProgramStepId(), root, 9, rootRecord);
        written = repository_->addProgramStep(call);
    } else if (write == QLatin1String("ADD_THROUGH")) {
        ProgramStep call(ProgramStepId(), warmup, 9, rootRecord);
        written = repository_->addProgramStep(call);
    } else if (write == QLatin1String("UPDATE")) {
        const ProgramStep step = repository_->getProgramSteps(warmup).first();
        ProgramStep call(step.getId(), warmup, step.getOrderNumber(), rootRecord);
        written = repository_->updateProgramStep(call);
    } else {
        QList<ProgramStep> steps = repository_->getProgramSteps(root);
        steps.append(ProgramStep(ProgramStepId(), root, 9, rootRecord));
        written = repository_->updateProgramSteps(root, steps);
    }
    QVERIFY(!written);
    // At least one error signal, a warning containing "call itself", and both programs and all
    // table counts left as they were.
    QVERIFY(!errors.isEmpty());
    QVERIFY(log.has(QStringLiteral("warning"), QStringLiteral("call itself")));
    QCOMPARE(describe(repository_->getProgramSteps(root)), rootSteps);
    QCOMPARE(describe(repository_->getProgramSteps(warmup)), warmupSteps);
    QCOMPARE(programTableCounts(), counts);
}

void tst_SqlProgramDatabaseConnection::exportRemovesStaleTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minutesOld");
    QTest::addColumn<bool>("removed");
    // Each row gives the leftover's name, its age in minutes, and whether exporting "fresh.qprog"
    // into the same folder should remove it. An hour-old leftover of either naming goes; one just
    // written stays; names that do not fit the export's pattern stay however old they are.
    QTest::newRow("crashed export of another file") << QStringLiteral(".other.qprog.AbCdEf.exporting") << 60 << true;
    QTest::newRow("crashed export of the same file, older naming") << QStringLiteral(".fresh.qprog.AbCdEf") << 60 << true;
    QTest::newRow("export still being written") << QStringLiteral(".other.qprog.AbCdEf.exporting") << 0 << false;
    QTest::newRow("someone else's file of a like name") << QStringLiteral(".notes.txt.AbCdEf") << 60 << false;
    QTest::newRow("someone else's hidden file") << QStringLiteral(".exporting") << 60 << false;
}

void tst_SqlProgramDatabaseConnection::exportRemovesStaleTemporaries()
{
    QFETCH(QString, name);
    QFETCH(int, minutesOld);
    QFETCH(bool, removed);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const QString leftover = exchangePath(name);
    {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("half an export") > 0);
        // Written out first, or closing the file would make it new again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesOld), QFileDevice::FileModificationTime));
    }
    // The export to another name in the same folder is what clears the stale leftover.
    QVERIFY(exportTo(root, exchangePath(QStringLiteral("fresh.qprog"))));
    QCOMPARE(QFileInfo::exists(leftover), !removed);
    // The fresh export still imports, whether the leftover was removed or kept.
    QVERIFY(importFrom(exchangePath(QStringLiteral("fresh.qprog"))) != ProgramId());
}

void tst_SqlProgramDatabaseConnection::setpointThatCannotBeStoredIsRefused_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("valueUnit");
    QTest::addColumn<int>("rangeUnit");
    // -1 stands for "no tolerance range" in the rangeUnit column.
    const int none = -1;
    QTest::newRow("value in a unit of another kind") << QVariant(5.0f) << int(Unit::MILLIBAR) << none;
    QTest::newRow("tolerance in a unit of another kind") << QVariant(20.0f) << int(Unit::DEGREE_CELSIUS) << int(Unit::MILLIBAR);
    QTest::newRow("value not a number") << QVariant(std::numeric_limits<float>::quiet_NaN()) << int(Unit::DEGREE_CELSIUS) << none;
    // 1e300 is a double far beyond what a float can hold.
    QTest::newRow("value beyond a float") << QVariant(1e300) << int(Unit::DEGREE_CELSIUS) << none;
    QTest::newRow("value a text that is no number") << QVariant(QStringLiteral("warm")) << int(Unit::DEGREE_CELSIUS) << none;
}

void tst_SqlProgramDatabaseConnection::setpointThatCannotBeStoredIsRefused()
{
    QFETCH(QVariant, value);
    QFETCH(int, valueUnit);
    QFETCH(int, rangeUnit);
    ProgramSection kept = section({SignalValuePair(celsiusSignal, 20.0f, Unit::DEGREE_CELSIUS)}, 60, ProgramSection::RAMP,
                                  false, QString());
    QVERIFY(repository_->addSection(kept));
    const QList<SignalValuePair> before = repository_->getProgramSectionSetpoints(kept.getId());
    const QList<int> counts = programTableCounts();

    // With a rangeUnit, the range is relative 1/1 in that unit, which may not fit the Celsius
    // signal.
    const ToleranceRange range = rangeUnit < 0 ? ToleranceRange() : relative(Unit::UnitId(rangeUnit), 1, 1);
    const SignalValuePair setPoint(celsiusSignal, UnitValue(Unit::UnitId(valueUnit), value), range);
    QSignalSpy errors(repository_.get(), &SqlProgramDatabaseConnection::error);
    // The valid millibar set point comes first. The call still fails as a whole, and the section
    // keeps only its old 20 °C set point.
    QVERIFY(!repository_->addSetpoints(kept.getId(), {SignalValuePair(millibarSignal, 900.0f, Unit::MILLIBAR), setPoint}));
    QCOMPARE(repository_->getProgramSectionSetpoints(kept.getId()), before);
    ProgramSection added = section({setPoint}, 60, ProgramSection::RAMP, false, QString());
    // The same set point in a new section is refused as well, and no section row is left
    // half-written.
    QVERIFY(!repository_->addSection(added));
    QCOMPARE(programTableCounts(), counts);
    // Two errors, one for each refused call.
    QCOMPARE(errors.size(), 2);
}

void tst_SqlProgramDatabaseConnection::programValueThatCannotBeStoredIsRefused_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("program type as a word") << int(ProgramProperty::PROGRAM_TYPE) << QVariant(QStringLiteral("daily"));
    // 4294967297 is 2^32 + 1, too large for a 32-bit int.
    QTest::newRow("program type beyond an int") << int(ProgramProperty::PROGRAM_TYPE) << QVariant(Q_INT64_C(4294967297));
    QTest::newRow("edited flag as a word") << int(ProgramProperty::EDITED) << QVariant(QStringLiteral("garbage"));
    QTest::newRow("chamber type as a word") << int(ProgramProperty::CHAMBER_TYPE_ID) << QVariant(QStringLiteral("big"));
    QTest::newRow("chamber type negative") << int(ProgramProperty::CHAMBER_TYPE_ID) << QVariant(-2);
}

void tst_SqlProgramDatabaseConnection::programValueThatCannotBeStoredIsRefused()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    // The column is picked by the property's int value, so this list has to follow the order of
    // the ProgramProperty values, from id through chamber_type_id.
    const QString column = QStringList{QStringLiteral("id"), QStringLiteral("program_name"), QStringLiteral("user_id"),
                                       QStringLiteral("info_text"), QStringLiteral("program_type"),
                                       QStringLiteral("edited"), QStringLiteral("chamber_type_id")}
                               .at(property);
    // quote() returns the SQL literal, so a change of storage type, such as 1 becoming '1', shows
    // up as well as a change of value.
    const QString read = QStringLiteral("SELECT quote(%1) FROM program WHERE id = %2").arg(column).arg(root.getId());
    const QVariant before = main_->value(read);

    QSignalSpy errors(repository_.get(), &SqlProgramDatabaseConnection::error);
    QVERIFY(!repository_->updateProgramProperty(root, ProgramProperty(property), value));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(main_->value(read), before);
}

void tst_SqlProgramDatabaseConnection::updateOfAMissingRowFails_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("program") << QStringLiteral("PROGRAM");
    QTest::newRow("program name") << QStringLiteral("NAME");
    QTest::newRow("section") << QStringLiteral("SECTION");
    QTest::newRow("step") << QStringLiteral("STEP");
    QTest::newRow("repetition") << QStringLiteral("REPETITION");
}

void tst_SqlProgramDatabaseConnection::updateOfAMissingRowFails()
{
    QFETCH(QString, record);
    const ProgramId root = addProgramWithSubProgramUsedTwice();
    const QList<int> counts = programTableCounts();
    // No program, section, step or repetition with id 999 exists in a fresh test database.
    const ProgramId missing(999);
    bool updated = true;
    if (record == QLatin1String("PROGRAM")) {
        ProgramData gone = program(QStringLiteral("gone"), UserId(3));
        gone.setId(missing);
        updated = repository_->updateProgram(gone);
    } else if (record == QLatin1String("NAME")) {
        updated = repository_->updateProgramName(missing, QStringLiteral("gone"));
    } else if (record == QLatin1String("SECTION")) {
        ProgramSection gone = section({SignalValuePair(celsiusSignal, 20.0f, Unit::DEGREE_CELSIUS)}, 60,
                                      ProgramSection::RAMP, false, QString());
        gone.setId(ProgramSectionId(999));
        updated = repository_->updateSection(gone);
    } else if (record == QLatin1String("STEP")) {
        ProgramStep gone = repository_->getProgramSteps(root).first();
        gone.setId(ProgramStepId(999));
        updated = repository_->updateProgramStep(gone);
    } else {
        ProgramStepRepetition gone = repository_->getProgramStepRepetitions(root).first();
        gone.setId(ProgramStepRepetitionId(999));
        updated = repository_->updateProgramStepRepetition(gone);
    }
    // An update that matches no row has to report failure, and no row may be added in its place.
    QVERIFY(!updated);
    QCOMPARE(programTableCounts(), counts);
}

QTEST_GUILESS_MAIN(tst_SqlProgramDatabaseConnection)
#include "tst_SqlProgramDatabaseConnection.moc"
