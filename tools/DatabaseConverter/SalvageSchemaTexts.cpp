/*
 * Decides which CREATE text each salvaged table or index is made with. `textFor` runs a stored
 * text on an in-memory scratch connection inside a savepoint, under an authorizer that lets only
 * creation through, and accepts it only if it is one statement that makes exactly the named
 * object; a refused table falls back to the project's text for the known schema version. Accepted
 * texts stay on the scratch connection and in `accepted_`, so each later text is checked against
 * the earlier ones and a name is decided once. Refusals and the roots of refused rows are kept for
 * `refusals` and `missingTables`. While the version is -1, no fallback text exists and
 * `missingTables` returns nothing.
 */
#include "SalvageSchemaTexts.h"

#include "SampleSchema.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

const QString tableType = QStringLiteral("table");
const QString indexType = QStringLiteral("index");
// Compared case-sensitively with the row's name, unlike `isSchemaTable`.
const QString countersName = QStringLiteral("sqlite_sequence");
// The key counters' text, which SQLite writes itself.
const QByteArray countersText("CREATE TABLE sqlite_sequence(name,seq)");

// Case-insensitive, as SQLite names are; a null name (an action with no table argument) is no
// schema table.
bool isSchemaTable(const char* name)
{
    return name && (qstricmp(name, "sqlite_master") == 0 || qstricmp(name, "sqlite_sequence") == 0);
}

// On the scratch connection nothing but making a table or an index (and SQLite's own writes to
// its schema that come with it) is allowed: no attach, pragma, trigger, view, select or transaction.
int allowOnlyCreate(void*, int action, const char* first, const char*, const char*, const char*)
{
    // Reads and function calls pass because SQLite may need them while it compiles a CREATE and
    // records it. Writes pass only into SQLite's own schema tables, so the authorizer denies any
    // write a stored text aims at another table.
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return isSchemaTable(first) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

SalvageSchemaTexts::SalvageSchemaTexts()
{
    // `sqlite3_open_v2` can hand back a handle even when it fails, hence the close. A null
    // `scratch_` makes `fitsScratch` refuse every text.
    if (sqlite3_open_v2(":memory:", &scratch_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(scratch_);
        scratch_ = nullptr;
    }
}

SalvageSchemaTexts::~SalvageSchemaTexts()
{
    sqlite3_close(scratch_);
}

QByteArray SalvageSchemaTexts::textFor(const QString& type, const QString& name, const QByteArray& stored, qint64 root)
{
    // A name already decided gets its first text back without a second run, which would fail on
    // scratch as a second object of that name.
    const auto known = accepted_.constFind(name);
    if (known != accepted_.cend())
        return known.value();
    // Such an index gets neither a refusal line nor a recorded root.
    if (type == indexType && stored.isEmpty())
        return {};
    QString reason;
    QByteArray text;
    // Views, triggers and any other type are always refused. sqlite_sequence is never run on
    // scratch: it passes only as a table whose text is exactly SQLite's.
    if (type != tableType && type != indexType)
        reason = QStringLiteral("a %1 is never made from a damaged file").arg(type);
    else if (name == countersName)
        reason = type == tableType && stored == countersText ? QString() : QStringLiteral("not SQLite's own text");
    else
        fitsScratch(type, name, stored, reason);
    // A refused table still gets a text when its version text fits scratch, but a refused index
    // gets none. For example, a table row with a second statement appended, and `version_` 7,
    // records "more follows its statement; made with its text of schema version 7".
    if (reason.isEmpty()) {
        text = stored;
    } else if (type == tableType) {
        text = versionText(name);
        reason += text.isEmpty() ? QStringLiteral("; its rows stay in lost_and_found")
                                 : QStringLiteral("; made with its text of schema version %1").arg(version_);
    }
    if (!reason.isEmpty()) {
        refusals_.insert(QStringLiteral("%1 %2").arg(type, name), reason);
        // Only positive roots are kept, and `missingTables` reads an absent root as 0.
        if (root > 0)
            refusedRoots_.insert(name, root);
    }
    if (!text.isEmpty())
        accepted_.insert(name, text);
    return text;
}

QList<SalvageSchemaTexts::MissingTable> SalvageSchemaTexts::missingTables(const QSet<QString>& existing, bool schemaLost)
{
    QList<MissingTable> missing;
    if (version_ < 0)
        return missing;
    // A table is offered only when its version has it, it is not yet among `existing`, and either
    // a refused row named it or the schema is lost. Its text is the one already accepted for it or
    // else its version text. Storing that text in `accepted_` makes `textFor` return the same text
    // later.
    for (const TableLayout& table : SampleSchema::productTables()) {
        const bool refused = refusedRoots_.contains(table.name());
        if (!table.existsIn(version_) || existing.contains(table.name()) || (!refused && !schemaLost))
            continue;
        const QByteArray text = accepted_.contains(table.name()) ? accepted_.value(table.name()) : versionText(table.name());
        if (text.isEmpty())
            continue;
        accepted_.insert(table.name(), text);
        const qint64 root = refusedRoots_.value(table.name());
        // This replaces any earlier refusal line for the table, so the report shows what finally
        // became of it.
        refusals_.insert(QStringLiteral("table ") + table.name(),
                         QStringLiteral("not made from its schema row; made with its text of schema version %1, %2")
                             .arg(version_)
                             .arg(root > 0 ? QStringLiteral("with the rows found under its root page")
                                           : QStringLiteral("no readable schema row names its root page: it takes the lost rows only that no other "
                                                          "table's number of columns fits")));
        missing.append({table.name(), text, root});
    }
    return missing;
}

QHash<int, QSet<QString>> SalvageSchemaTexts::tablesByColumnCount(const QSet<QString>& made) const
{
    QHash<int, QSet<QString>> tables;
    const QList<TableLayout>& history = SampleSchema::productTables();
    // With no product table among `made`, the file is not treated as a product database and no
    // table is placed by column count.
    if (std::none_of(history.cbegin(), history.cend(), [&made](const TableLayout& table) { return made.contains(table.name()); }))
        return tables;
    sqlite3* counting = nullptr;
    sqlite3_stmt* count = nullptr;
    // A separate in-memory connection, so that making every version's tables leaves the scratch
    // connection's accepted schema untouched.
    if (sqlite3_open_v2(":memory:", &counting, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(counting, "SELECT count(*) FROM pragma_table_info(?1)", -1, &count, nullptr) == SQLITE_OK) {
        // A known version counts only that version. Otherwise every version from 0 to the newest
        // the project knows is counted, so one table can appear under several counts.
        const int newest = version_ >= 0 ? version_ : quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;
        for (int version = std::max(version_, 0); version <= newest; ++version) {
            for (const TableLayout& table : history) {
                const QByteArray name = table.name().toUtf8();
                const bool made = table.existsIn(version)
                    && sqlite3_exec(counting, table.createStatement(version).toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
                // The name is bound even for a table that was not made, but the step is then
                // skipped, and the reset readies the statement for the next table.
                sqlite3_bind_text(count, 1, name.constData(), name.size(), SQLITE_STATIC);
                if (made && sqlite3_step(count) == SQLITE_ROW)
                    tables[sqlite3_column_int(count, 0)].insert(table.name());
                sqlite3_reset(count);
                // Dropping each table after counting lets the next version create it again with
                // that version's columns.
                if (made)
                    sqlite3_exec(counting, ("DROP TABLE \"" + QByteArray(name).replace('"', "\"\"") + '"').constData(), nullptr, nullptr, nullptr);
            }
        }
    }
    sqlite3_finalize(count);
    sqlite3_close(counting);
    return tables;
}

QStringList SalvageSchemaTexts::refusals() const
{
    QStringList lines;
    for (auto it = refusals_.cbegin(); it != refusals_.cend(); ++it)
        lines.append(it.key() + QStringLiteral(": ") + it.value());
    return lines;
}

// Returns -1 when the query cannot be prepared, bound or stepped; since that is neither 0 nor 1,
// both callers then refuse the text.
int SalvageSchemaTexts::countOnScratch(const char* query, const QString& name)
{
    const QByteArray nameBytes = name.toUtf8();
    sqlite3_stmt* count = nullptr;
    int found = -1;
    if (sqlite3_prepare_v2(scratch_, query, -1, &count, nullptr) == SQLITE_OK
        && sqlite3_bind_text(count, 1, nameBytes.constData(), nameBytes.size(), SQLITE_STATIC) == SQLITE_OK
        && sqlite3_step(count) == SQLITE_ROW)
        found = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    return found;
}

// Runs `text` on the scratch connection, which holds every text accepted so far: it must be one
// statement, nothing after it, and make the object `name` of `type` that did not exist before.
// A text refused after it ran leaves nothing behind there.
bool SalvageSchemaTexts::fitsScratch(const QString& type, const QString& name, const QByteArray& text, QString& reason)
{
    // The savepoint lets a refused text be rolled back, while `RELEASE` keeps an accepted one on
    // scratch.
    if (!scratch_ || sqlite3_exec(scratch_, "SAVEPOINT checking", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = QStringLiteral("no connection to check it on");
        return false;
    }
    // NOCASE because SQLite names are case-insensitive: a stored `Users` after an accepted `users`
    // is refused.
    bool fits = countOnScratch("SELECT count(*) FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", name) == 0;
    if (!fits)
        reason = QStringLiteral("a second object of that name");
    // The stored text is read and run with nothing but creating allowed; the checks around it
    // are this run's own.
    sqlite3_set_authorizer(scratch_, &allowOnlyCreate, nullptr);
    fits = fits && runOnce(type, text, reason);
    // The authorizer is removed again so that this method's own counting and savepoint statements
    // are not held to it.
    sqlite3_set_authorizer(scratch_, nullptr, nullptr);
    // Callers pass only "table" or "index" as `type`, so it is spliced into the query while the
    // name is bound.
    const QByteArray made = "SELECT count(*) FROM sqlite_schema WHERE name = ?1 AND type = '" + type.toLatin1() + "'";
    // Exactly one object of that name and type must exist afterwards; a row named `a` whose text
    // makes table `b` is refused.
    if (fits && countOnScratch(made.constData(), name) != 1) {
        reason = QStringLiteral("it makes another object than its schema row names");
        fits = false;
    }
    if (!fits)
        sqlite3_exec(scratch_, "ROLLBACK TO checking", nullptr, nullptr, nullptr);
    // `RELEASE` ends the savepoint in both cases. After `ROLLBACK TO`, nothing of the text
    // remains, and a failing `RELEASE` also reports the text as not fitting.
    return sqlite3_exec(scratch_, "RELEASE checking", nullptr, nullptr, nullptr) == SQLITE_OK && fits;
}

bool SalvageSchemaTexts::runOnce(const QString& type, const QByteArray& text, QString& reason)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // A text that is empty or holds only comments prepares to no statement, and it is refused as
    // well.
    if (sqlite3_prepare_v2(scratch_, text.constData(), text.size(), &statement, &tail) != SQLITE_OK || !statement) {
        reason = QStringLiteral("not one CREATE %1 statement (%2)").arg(type.toUpper(), QString::fromUtf8(sqlite3_errmsg(scratch_)));
        sqlite3_finalize(statement);
        return false;
    }
    // What follows the statement may only be blanks, comments and semicolons.
    sqlite3_stmt* next = nullptr;
    // `tail` points just past the first statement; a 40-byte text whose statement ends after 38
    // bytes leaves 2 bytes to check.
    const int rest = static_cast<int>(text.constData() + text.size() - tail);
    // Preparing the rest yields no statement only for blanks, comments and semicolons. Anything
    // else counts as more, even a fragment that fails to prepare.
    const bool more = sqlite3_prepare_v2(scratch_, tail, rest, &next, nullptr) != SQLITE_OK || next;
    sqlite3_finalize(next);
    // The statement is stepped only when nothing follows it, so a text with a tail never runs at
    // all.
    const int code = more ? SQLITE_MISUSE : sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (more)
        reason = QStringLiteral("more follows its statement");
    else if (code != SQLITE_DONE)
        reason = QStringLiteral("not a statement SQLite runs (%1)").arg(QString::fromUtf8(sqlite3_errmsg(scratch_)));
    return !more && code == SQLITE_DONE;
}

QByteArray SalvageSchemaTexts::versionText(const QString& name)
{
    if (version_ < 0)
        return {};
    // The project's text is checked on scratch like a stored one and is thereby kept there. It is
    // empty when the table is not in the version or the text does not fit, for instance because
    // the name is already taken.
    for (const TableLayout& table : SampleSchema::productTables()) {
        if (table.name() != name || !table.existsIn(version_))
            continue;
        const QByteArray text = table.createStatement(version_).toUtf8();
        QString reason;
        return fitsScratch(tableType, name, text, reason) ? text : QByteArray();
    }
    return {};
}
