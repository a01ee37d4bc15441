#pragma once

#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/ProgramData.h"
#include "Domain/Types/UserId.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorin::base::connection::databaseconnection {

class SqlProgramDatabaseConnection;

// One export or import: a program with its sub-programs copied from one connection to another
// through the program repository's own reads and writes. It remembers which programs were copied
// already, so that a sub-program used by several steps is copied once. Its messages belong to the
// repository's operations and go to the repository's log category.
class ProgramCopy
{
public:
    // Turns the source's record into the target's (owner, name, edited flag).
    using Prepare = std::function<void(domain::types::ProgramData& program, bool root)>;

    ProgramCopy(SqlProgramDatabaseConnection& programs, domain::api::ISqlConnection& source,
                domain::api::ISqlConnection& target, Prepare prepare, const char* subProgramFailure);

    // The program with everything it uses into a new exchange file that replaces `file` whole.
    static bool exportProgram(SqlProgramDatabaseConnection& programs, domain::api::ISqlConnection& connection,
                              const domain::types::ProgramId& id, const QUrl& file);
    // The exchange file's programs as new programs of `user`; the new root program's id, or 0.
    static domain::types::ProgramId importProgram(SqlProgramDatabaseConnection& programs,
                                                  domain::api::ISqlConnection& connection, const QUrl& file,
                                                  const domain::types::UserId& user);

    // All or nothing: a failure anywhere leaves the target's program tables as they were.
    domain::types::ProgramId copyTree(const domain::types::ProgramId& id);

    // "<base>_imported", "<base>_subimported", counted up until no program has the name.
    static QString importedName(SqlProgramDatabaseConnection& programs, domain::api::ISqlConnection& connection,
                                const QString& baseName, bool root);
    // Whether `path` names a file that an open database uses: the one `connection` works on, those
    // attached to it, any other open connection's, or their journals; compared as files, not as paths.
    static bool isInUse(domain::api::ISqlConnection& connection, const QString& path);

private:
    domain::types::ProgramId copyProgram(const domain::types::ProgramId& id, bool root);
    bool copySteps(const domain::types::ProgramId& from, const domain::types::ProgramId& to);

    SqlProgramDatabaseConnection& programs_;
    domain::api::ISqlConnection& source_;
    domain::api::ISqlConnection& target_;
    Prepare prepare_;
    const char* subProgramFailure_;
    QHash<domain::types::ProgramId, domain::types::ProgramId> copied_;
    // The programs whose steps are being copied, from the root down to the current one.
    QSet<domain::types::ProgramId> inProgress_;
};

} // namespace quorin::base::connection::databaseconnection
