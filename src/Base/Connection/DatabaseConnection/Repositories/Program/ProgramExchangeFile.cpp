#include "Base/Connection/DatabaseConnection/Repositories/Program/ProgramExchangeFile.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "Base/Connection/DatabaseConnection/Access/FixedSqlStatement.h"
#include "Base/Connection/DatabaseConnection/Access/SqliteConnection.h"
#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace quorin::base::connection::databaseconnection {

Q_LOGGING_CATEGORY(PROGRAMEXCHANGEFILE, "quorin.ProgramExchangeFile")

using domain::api::ISqlConnection;
using domain::api::ISqlQuery;

namespace {

// Puts `from` in the place of `to` in one step: `to` is either the old or the new file throughout.
bool replaceFile(const QString& from, const QString& to, QString& problem)
{
#ifdef Q_OS_WIN
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(nativeFrom.utf16()), reinterpret_cast<LPCWSTR>(nativeTo.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    problem = qt_error_string(int(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    problem = qt_error_string(errno);
#endif
    return false;
}

// A temporary file that changed this recently may belong to an export still running.
constexpr int staleAfterSeconds = 10 * 60;

// A new file is built under ".<target>.XXXXXX.exporting"; older versions used ".<target>.XXXXXX".
const QString buildingSuffix = QStringLiteral(".exporting");

// A crashed export leaves its temporary file behind; the next export into the folder removes it.
// Of the older naming only those of the same target are surely ours.
void removeStaleTemporaries(const QDir& folder, const QString& targetName)
{
    static const QRegularExpression building(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}") + QRegularExpression::escape(buildingSuffix)
                                             + QLatin1Char('$'));
    const QRegularExpression older(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                       .arg(QRegularExpression::escape(QLatin1Char('.') + targetName)));
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-staleAfterSeconds);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = file.fileName();
        if ((!building.match(name).hasMatch() && !older.match(name).hasMatch()) || file.lastModified().toUTC() >= staleBefore)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            qCInfo(PROGRAMEXCHANGEFILE) << "Removed" << name << "left behind by an export that did not finish";
        else
            qCWarning(PROGRAMEXCHANGEFILE) << "Could not remove" << name << "left behind by an export that did not finish";
    }
}

} // namespace

const QString ProgramExchangeFile::connectionName = QStringLiteral("exportConnection");

ProgramExchangeFile::ProgramExchangeFile() = default;

ProgramExchangeFile::~ProgramExchangeFile()
{
    close();
}

QString ProgramExchangeFile::localPath(const QUrl& url)
{
    if (url.isEmpty() || !url.isLocalFile())
        return QString();
    return url.toLocalFile();
}

ISqlConnection& ProgramExchangeFile::connection()
{
    Q_ASSERT_X(connection_, "ProgramExchangeFile", "no file open");
    return *connection_;
}

bool ProgramExchangeFile::openForReading(const QString& path)
{
    close();
    connection_ = std::make_unique<SqliteConnection>(connectionName, nullptr);
    // Read-only, so that a mistyped name leaves no empty file behind and the file stays as it was.
    if (QFileInfo(path).isFile() && connection_->openDatabaseReadOnly(path, shippedPassphrase()))
        return true;
    qCWarning(PROGRAMEXCHANGEFILE) << "Could not read" << path;
    close();
    return false;
}

bool ProgramExchangeFile::create(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir()) {
        qCWarning(PROGRAMEXCHANGEFILE) << path << "is a folder";
        return false;
    }
    target_ = target.absoluteFilePath();
    const QDir folder(target.absolutePath());
    removeStaleTemporaries(folder, target.fileName());
    building_ = std::make_unique<QTemporaryFile>(
        folder.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName()) + buildingSuffix));
    if (!building_->open()) {
        qCWarning(PROGRAMEXCHANGEFILE) << "Could not create a file beside" << path << building_->errorString();
        building_.reset();
        return false;
    }
    // Only the name is wanted; the database opens the file itself.
    building_->close();
    // The program table refers to the users, who stay at home: the file has no such table, so
    // its references cannot be checked there.
    return open(building_->fileName())
        && connection_->execute(FixedSqlStatement(QStringLiteral("PRAGMA foreign_keys = OFF"))).success;
}

bool ProgramExchangeFile::open(const QString& path)
{
    close();
    connection_ = std::make_unique<SqliteConnection>(connectionName, nullptr);
    if (connection_->openDatabase(path, QString(), QString(), shippedPassphrase()))
        return true;
    close();
    return false;
}

bool ProgramExchangeFile::createTables()
{
    if (!connection_)
        return false;
    QList<QSharedPointer<ISqlQuery>> statements;
    for (const QString* text : {&TableTexts::program(), &TableTexts::programStep(), &TableTexts::programStepRepetition(),
                                &TableTexts::programSection(), &TableTexts::programSetpoint()})
        statements.append(QSharedPointer<FixedSqlStatement>::create(*text));
    return connection_->executeTransaction(statements);
}

bool ProgramExchangeFile::finish()
{
    if (!building_ || !connection_)
        return false;
    close();
    if (!keepPermissionsOfTarget())
        return false;
    QString problem;
    if (!replaceFile(building_->fileName(), target_, problem)) {
        qCWarning(PROGRAMEXCHANGEFILE) << "Could not replace" << target_ << problem;
        return false;
    }
    building_->setAutoRemove(false);
    building_.reset();
    return true;
}

bool ProgramExchangeFile::keepPermissionsOfTarget()
{
    // A temporary file is readable by its owner only; the exchange file is meant to be passed on.
    const QFileDevice::Permissions permissions = QFileInfo::exists(target_)
        ? QFile::permissions(target_)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (QFile::setPermissions(building_->fileName(), permissions))
        return true;
    qCWarning(PROGRAMEXCHANGEFILE) << "Could not set the permissions of" << target_;
    return false;
}

void ProgramExchangeFile::close()
{
    if (!connection_)
        return;
    connection_->closeDatabase();
    // Destroying the connection drops it from Qt's registry, so that nothing holds the file any more.
    connection_.reset();
}

} // namespace quorin::base::connection::databaseconnection
