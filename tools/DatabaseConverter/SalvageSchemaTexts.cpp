#include "SalvageSchemaTexts.h"

#include "SampleSchema.h"

#include <sqlite3.h>

namespace {

const QString tableType = QStringLiteral("table");
const QString indexType = QStringLiteral("index");
const QString countersName = QStringLiteral("sqlite_sequence");
// The key counters' text, which SQLite writes itself.
const QByteArray countersText("CREATE TABLE sqlite_sequence(name,seq)");

bool isSchemaTable(const char* name)
{
    return name && (qstricmp(name, "sqlite_master") == 0 || qstricmp(name, "sqlite_sequence") == 0);
}

// On the scratch connection nothing but making a table or an index (and SQLite's own writes to
// its schema that come with it) is allowed: no attach, pragma, trigger, view, select or transaction.
int allowOnlyCreate(void*, int action, const char* first, const char*, const char*, const char*)
{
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
    if (sqlite3_open_v2(":memory:", &scratch_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(scratch_);
        scratch_ = nullptr;
    }
}

SalvageSchemaTexts::~SalvageSchemaTexts()
{
    sqlite3_close(scratch_);
}

QByteArray SalvageSchemaTexts::textFor(const QString& type, const QString& name, const QByteArray& stored)
{
    const auto known = accepted_.constFind(name);
    if (known != accepted_.cend())
        return known.value();
    if (type == indexType && stored.isEmpty())
        return {};
    QString reason;
    QByteArray text;
    if (type != tableType && type != indexType)
        reason = QStringLiteral("a %1 is never made from a damaged file").arg(type);
    else if (name == countersName)
        reason = type == tableType && stored == countersText ? QString() : QStringLiteral("not SQLite's own text");
    else if (!fitsScratch(type, name, stored, reason))
        reason = reason.isEmpty() ? QStringLiteral("not one CREATE %1 statement of its own").arg(type.toUpper()) : reason;
    if (reason.isEmpty()) {
        text = stored;
    } else if (type == tableType) {
        text = versionText(name);
        reason += text.isEmpty() ? QStringLiteral("; its rows stay in lost_and_found")
                                 : QStringLiteral("; made with its text of schema version %1").arg(version_);
    }
    if (!reason.isEmpty())
        refusals_.insert(QStringLiteral("%1 %2").arg(type, name), reason);
    if (!text.isEmpty())
        accepted_.insert(name, text);
    return text;
}

QStringList SalvageSchemaTexts::refusals() const
{
    QStringList lines;
    for (auto it = refusals_.cbegin(); it != refusals_.cend(); ++it)
        lines.append(it.key() + QStringLiteral(": ") + it.value());
    return lines;
}

// Runs `text` on the scratch connection, which holds every text accepted so far: it must be one
// statement, nothing after it, and make the object `name` of `type` that did not exist before.
bool SalvageSchemaTexts::fitsScratch(const QString& type, const QString& name, const QByteArray& text, QString& reason)
{
    if (!scratch_) {
        reason = QStringLiteral("no connection to check it on");
        return false;
    }
    const QByteArray nameBytes = name.toUtf8();
    const auto countNamed = [this, &nameBytes](const char* query) {
        sqlite3_stmt* count = nullptr;
        int found = -1;
        if (sqlite3_prepare_v2(scratch_, query, -1, &count, nullptr) == SQLITE_OK
            && sqlite3_bind_text(count, 1, nameBytes.constData(), nameBytes.size(), SQLITE_STATIC) == SQLITE_OK
            && sqlite3_step(count) == SQLITE_ROW)
            found = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        return found;
    };
    if (countNamed("SELECT count(*) FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE") != 0) {
        reason = QStringLiteral("a second object of that name");
        return false;
    }
    // The stored text is read and run with nothing but creating allowed; the checks around it
    // are this run's own.
    sqlite3_set_authorizer(scratch_, &allowOnlyCreate, nullptr);
    const auto stepOnce = [this](sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_finalize(statement);
        sqlite3_set_authorizer(scratch_, nullptr, nullptr);
        return code;
    };
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(scratch_, text.constData(), text.size(), &statement, &tail) != SQLITE_OK || !statement) {
        reason = QStringLiteral("not one CREATE %1 statement of its own (%2)").arg(type.toUpper(), QString::fromUtf8(sqlite3_errmsg(scratch_)));
        sqlite3_finalize(statement);
        sqlite3_set_authorizer(scratch_, nullptr, nullptr);
        return false;
    }
    // What follows the statement may only be blanks, comments and semicolons.
    sqlite3_stmt* next = nullptr;
    const int rest = static_cast<int>(text.constData() + text.size() - tail);
    const bool more = sqlite3_prepare_v2(scratch_, tail, rest, &next, nullptr) != SQLITE_OK || next;
    sqlite3_finalize(next);
    if (more) {
        sqlite3_finalize(statement);
        sqlite3_set_authorizer(scratch_, nullptr, nullptr);
        reason = QStringLiteral("more follows its statement");
        return false;
    }
    if (stepOnce(statement) != SQLITE_DONE) {
        reason = QStringLiteral("not a statement SQLite runs (%1)").arg(QString::fromUtf8(sqlite3_errmsg(scratch_)));
        return false;
    }
    const QByteArray query = "SELECT count(*) FROM sqlite_schema WHERE name = ?1 AND type = '" + type.toLatin1() + "'";
    if (countNamed(query.constData()) != 1) {
        reason = QStringLiteral("it makes an object of another name");
        return false;
    }
    return true;
}

QByteArray SalvageSchemaTexts::versionText(const QString& name)
{
    if (version_ < 0)
        return {};
    for (const TableLayout& table : SampleSchema::productTables()) {
        if (table.name() != name || !table.existsIn(version_))
            continue;
        const QByteArray text = table.createStatement(version_).toUtf8();
        QString reason;
        return fitsScratch(tableType, name, text, reason) ? text : QByteArray();
    }
    return {};
}
