/*
 * Copies a program, together with every sub-program it calls, from one SQL connection to another,
 * both to export into a standalone exchange file and to import from one. exportProgram and
 * importProgram open the file, build a ProgramCopy with a prepare callback and call copyTree,
 * which runs copyProgram under a savepoint on the target. copyProgram and copySteps recurse
 * through sub-program steps, replacing program, step, section and repetition ids with those the
 * target assigns; copied_ and inProgress_ hold the shared state that reuses programs already
 * copied and stops cycles. isInUse keeps export from writing over a file an open database holds.
 */
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramCopy.h"

#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramExchangeFile.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramStatements.h"
#include "Base/Connection/DatabaseConnection/Repositories/Program/SqlProgramDatabaseConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quorin::base::connection::databaseconnection {

using namespace domain::types;
using domain::api::ISqlConnection;

namespace {

// Sub-programs nest no deeper than this; a file beyond it is refused rather than followed.
constexpr int deepestCall = 64;

// A file as the file system knows it, so that a link, a bind mount or a second name of its folder
// is the same file. A name that does not exist yet is its folder's identity and its own name.
QString fileIdentity(const QString& path)
{
    // On Unix an existing file is named by its device and inode numbers, a missing one by its
    // folder's device and inode plus its own name; an empty string means neither could be found.
    const QFileInfo file(path);
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &status) == 0)
        return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    if (::stat(QFile::encodeName(file.absolutePath()).constData(), &status) == 0)
        return QStringLiteral("%1:%2/%3").arg(quint64(status.st_dev)).arg(quint64(status.st_ino)).arg(file.fileName());
    return QString();
#else
    // Elsewhere the canonical path, with links resolved, is case-folded, so two spellings that
    // differ only in case compare equal.
    if (file.exists())
        return file.canonicalFilePath().toCaseFolded();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : (folder + QLatin1Char('/') + file.fileName()).toCaseFolded();
#endif
}

} // namespace

ProgramCopy::ProgramCopy(SqlProgramDatabaseConnection& programs, ISqlConnection& source, ISqlConnection& target,
                         Prepare prepare, const char* subProgramFailure)
    : programs_(programs), source_(source), target_(target), prepare_(std::move(prepare)),
      subProgramFailure_(subProgramFailure)
{
}

bool ProgramCopy::isInUse(ISqlConnection& connection, const QString& path)
{
    const QString target = fileIdentity(path);
    // A path with no identity cannot be matched against open databases, so it is not reported as
    // in use and the later create call decides.
    if (target.isEmpty())
        return false;
    QStringList databases;
    QList<QList<QVariant>> rows;
    // Without the list the file might be the database itself; it is not risked.
    if (!programstatements::fetchRows(connection, FixedSqlStatement(QStringLiteral("PRAGMA database_list")), rows))
        return true;
    for (const QList<QVariant>& row : rows) {
        if (row.size() >= 3)
            databases.append(row.at(2).toString());
    }
    // Every open connection of this thread, the configuration database's among them.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // Passing false fetches the connection without opening it, so closed connections are
        // neither opened nor counted.
        const QSqlDatabase database = QSqlDatabase::database(name, false);
        if (database.isOpen())
            databases.append(database.databaseName());
    }
    for (const QString& database : qAsConst(databases)) {
        if (database.isEmpty())
            continue;
        // SQLite keeps its journal beside the file under these names.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            // A match on the file or on any of its side files counts, so a side file of an open
            // database is refused as well.
            if (fileIdentity(database + QLatin1String(suffix)) == target)
                return true;
        }
    }
    return false;
}

QString ProgramCopy::importedName(SqlProgramDatabaseConnection& programs, ISqlConnection& connection,
                                  const QString& baseName, bool root)
{
    const QString kind = root ? QStringLiteral("imported") : QStringLiteral("subimported");
    // The first try has no number; e.g. for baseName "Mix" a root program becomes "Mix_imported",
    // then "Mix_imported1", "Mix_imported2" for as long as those names exist.
    QString name = QStringLiteral("%1_%2%3").arg(baseName, kind, QString());
    // The loop ends once findProgramByName gives an empty ProgramId, meaning the name is free in
    // the target.
    for (int counter = 1; programs.findProgramByName(connection, name) != ProgramId(); ++counter)
        name = QStringLiteral("%1_%2%3").arg(baseName, kind, QString::number(counter));
    return name;
}

bool ProgramCopy::exportProgram(SqlProgramDatabaseConnection& programs, ISqlConnection& connection,
                                const ProgramId& id, const QUrl& file)
{
    const QString path = ProgramExchangeFile::localPath(file);
    // The in-use check comes before create, so on this path an open database's file is not handed
    // to the exchange file.
    if (!path.isEmpty() && isInUse(connection, path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file << "- an open database uses it";
        return false;
    }
    ProgramExchangeFile exchangeFile;
    if (path.isEmpty() || !exchangeFile.create(path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file;
        return false;
    }
    if (!exchangeFile.createTables()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not create tables";
        return false;
    }
    // Export keeps each program as it is, so the prepare step does nothing.
    ProgramCopy copy(programs, connection, exchangeFile.connection(), [](ProgramData&, bool) {},
                     "Could not export subprogram");
    // An empty id means some program, step or repetition could not be copied, or the savepoint
    // could not be opened or committed.
    if (copy.copyTree(id) == ProgramId())
        return false;
    if (!exchangeFile.finish()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not write file" << file;
        return false;
    }
    return true;
}

ProgramId ProgramCopy::importProgram(SqlProgramDatabaseConnection& programs, ISqlConnection& connection,
                                     const QUrl& file, const UserId& user)
{
    const QString path = ProgramExchangeFile::localPath(file);
    ProgramExchangeFile exchangeFile;
    if (path.isEmpty() || !exchangeFile.openForReading(path)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not open file" << file;
        return {};
    }
    const QString baseName = QFileInfo(path).baseName();
    ProgramCopy copy(programs, exchangeFile.connection(), connection,
                     [&programs, &connection, baseName, user](ProgramData& program, bool root) {
                         program.setUserId(user);
                         program.setEdited(false);
                         program.setName(importedName(programs, connection, baseName, root));
                     },
                     "Could not import subprogram");
    // The exchange file's root program is always its first.
    return copy.copyTree(ProgramId(1));
}

ProgramId ProgramCopy::copyTree(const ProgramId& id)
{
    // All inserts of one tree go under a single savepoint on the target, which is committed only
    // once the whole tree has copied.
    Savepoint change(target_);
    if (!change.isOpen())
        return {};
    const ProgramId copied = copyProgram(id, true);
    if (copied == ProgramId() || !change.commit())
        return {};
    return copied;
}

ProgramId ProgramCopy::copyProgram(const ProgramId& id, bool root)
{
    // A program reached again through another sub-program step reuses its first copy, so a
    // sub-program called twice is stored once.
    const auto done = copied_.constFind(id);
    if (done != copied_.constEnd())
        return *done;
    // A program still being copied further up calls itself; following it would never end.
    if (inProgress_.contains(id)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Program" << id.getId() << "calls itself";
        return {};
    }
    // inProgress_ holds just the programs on the current call chain, so its size is the nesting
    // depth; with 64 already open, a 65th level is refused.
    if (inProgress_.size() >= deepestCall) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Sub-programs nested deeper than" << deepestCall << "levels";
        return {};
    }
    ProgramData program;
    if (!programs_.getProgram(source_, id, program) || program.getId() == ProgramId()) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "No program found" << "(program" << id.getId() << ")";
        return {};
    }
    // Clearing the id lets addProgram insert a new row; prepare_ runs after that and before the
    // add, so on import the renamed program is what gets stored.
    program.setId(ProgramId());
    prepare_(program, root);
    if (!programs_.addProgram(target_, program)) {
        qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program";
        return {};
    }
    // The program is added before its steps, so copySteps can point them at the id addProgram left
    // in program.
    inProgress_.insert(id);
    const bool stepsCopied = copySteps(id, program.getId());
    // Removed whether or not the steps copied, keeping inProgress_ equal to the current call
    // chain.
    inProgress_.remove(id);
    if (!stepsCopied)
        return {};
    // Recorded only after all steps have copied, so a program whose copy failed is never reused.
    copied_.insert(id, program.getId());
    return program.getId();
}

bool ProgramCopy::copySteps(const ProgramId& from, const ProgramId& to)
{
    QList<ProgramStep> steps;
    QList<ProgramStepRepetition> repetitions;
    if (!programs_.getProgramSteps(source_, from, steps) || !programs_.getProgramStepRepetitions(source_, from, repetitions))
        return false;

    // Ids belong to the file they were given in; the target gives its own.
    QHash<ProgramStepId, ProgramStepId> stepIds;
    // Each step is taken by value, so its ids can be rewritten without touching the list read from
    // the source.
    for (ProgramStep step : steps) {
        const ProgramStepId sourceId = step.getId();
        if (step.isSubProgram()) {
            ProgramData subProgram = step.getSubProgram();
            // The sub-program is copied first, depth first, and the step is then pointed at its
            // new id in the target.
            subProgram.setId(copyProgram(subProgram.getId(), false));
            if (subProgram.getId() == ProgramId()) {
                qCWarning(SQLPROGRAMDATABASECONNECTION) << subProgramFailure_;
                return false;
            }
            step.setSubProgram(subProgram);
        } else if (step.isSection()) {
            ProgramSection section = step.getSection();
            // A section's id belongs to the source as well, so it is cleared along with the
            // step's.
            section.setId(ProgramSectionId());
            step.setSection(section);
        }
        step.setId(ProgramStepId());
        step.setProgramId(to);
        if (!programs_.addProgramStep(target_, step)) {
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program step";
            return false;
        }
        // Maps each source step id to the one the target gave, for the repetitions below.
        stepIds.insert(sourceId, step.getId());
    }

    for (ProgramStepRepetition repetition : repetitions) {
        // value() gives an empty ProgramStepId for an id not in the map, e.g. a repetition whose
        // start step was not among the steps read, and the check below refuses it.
        const ProgramStepId start = stepIds.value(repetition.getStartStepId());
        const ProgramStepId end = stepIds.value(repetition.getEndStepId());
        repetition.setId(ProgramStepRepetitionId());
        repetition.setProgramId(to);
        repetition.setStartStepId(start);
        repetition.setEndStepId(end);
        // A repetition of steps the program does not have cannot be carried over.
        if (start == ProgramStepId() || end == ProgramStepId()
            || !programs_.addProgramStepRepetition(target_, repetition)) {
            qCWarning(SQLPROGRAMDATABASECONNECTION) << "Could not add program step repetition";
            return false;
        }
    }
    return true;
}

} // namespace quorin::base::connection::databaseconnection
