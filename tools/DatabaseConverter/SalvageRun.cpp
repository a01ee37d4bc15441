#include "SalvageRun.h"

#include "ConsoleOutput.h"
#include "SalvageCipher.h"
#include "SalvageSchemaTexts.h"
#include "SalvageVfs.h"
#include "SqlIdentifier.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>
#include <sqlite3recover.h>

#include <algorithm>
#include <limits>
#include <cstdio>

extern "C" int sqlite3_dbdata_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

namespace {

constexpr qint64 progressInterval = 2000;
const QString lostAndFoundName = QStringLiteral("lost_and_found");
// How far a damaged page's parents are followed towards its root; deeper trees do not exist.
constexpr int deepestTree = 64;

void writeLine(const QString& text)
{
    writeToConsole(text + QStringLiteral("\r\n"));
}

void writeError(const QString& text)
{
    const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString errorOf(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool execute(sqlite3* db, const QString& statement)
{
    return sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs exactly one statement; anything but blanks and comments after it is refused unrun.
bool executeOne(sqlite3* db, const char* text, QString& error)
{
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &statement, &tail) != SQLITE_OK) {
        error = errorOf(db);
        return false;
    }
    sqlite3_stmt* next = nullptr;
    const bool more = sqlite3_prepare_v2(db, tail, -1, &next, nullptr) != SQLITE_OK || next;
    sqlite3_finalize(next);
    int code = SQLITE_DONE;
    if (!more && statement) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(statement);
    if (more)
        error = QStringLiteral("a statement was followed by more");
    else if (code != SQLITE_DONE)
        error = errorOf(db);
    return !more && code == SQLITE_DONE;
}

// Runs `statement` and hands every row to `take`; false when it could not run to its end.
template <typename Take>
bool forEachRow(sqlite3* db, const QString& statement, Take take)
{
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &prepared, nullptr) != SQLITE_OK)
        return false;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW)
        take(prepared);
    sqlite3_finalize(prepared);
    return code == SQLITE_DONE;
}

QString textColumn(sqlite3_stmt* row, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)));
}

qint64 singleNumber(sqlite3* db, const QString& statement)
{
    qint64 number = -1;
    forEachRow(db, statement, [&number](sqlite3_stmt* row) { number = sqlite3_column_int64(row, 0); });
    return number;
}

QString textLiteral(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QSet<QString> namesInSchema(sqlite3* db)
{
    QSet<QString> names;
    forEachRow(db, QStringLiteral("SELECT name FROM sqlite_schema"), [&names](sqlite3_stmt* row) { names.insert(textColumn(row, 0)); });
    return names;
}

bool countRows(sqlite3* db, const QString& table, qint64& rows)
{
    return forEachRow(db, QStringLiteral("SELECT count(*) FROM ") + sqlIdentifier(table),
                      [&rows](sqlite3_stmt* row) { rows = sqlite3_column_int64(row, 0); });
}

// The table an "INSERT OR IGNORE INTO 'name'(...)" of the recovery writes to.
QString insertedTable(const char* statement)
{
    static const QByteArray prefix("INSERT OR IGNORE INTO '");
    const QByteArray text = QByteArray::fromRawData(statement, static_cast<int>(qstrlen(statement)));
    if (!text.startsWith(prefix))
        return QString();
    QByteArray name;
    for (int at = prefix.size(); at < text.size(); ++at) {
        if (text.at(at) == '\'') {
            if (at + 1 < text.size() && text.at(at + 1) == '\'') {
                name.append('\'');
                ++at;
                continue;
            }
            return QString::fromUtf8(name);
        }
        name.append(text.at(at));
    }
    return QString();
}

struct Column
{
    QString name;
    bool rowidAlias;
};

// The columns of `table`, marking the one that is the rowid itself (INTEGER PRIMARY KEY).
QList<Column> columnsOf(sqlite3* db, const QString& table)
{
    QList<Column> columns;
    int keyColumns = 0;
    forEachRow(db, QStringLiteral("PRAGMA table_info(") + sqlIdentifier(table) + QStringLiteral(")"),
               [&](sqlite3_stmt* row) {
                   const bool key = sqlite3_column_int(row, 5) > 0;
                   keyColumns += key ? 1 : 0;
                   columns.append({textColumn(row, 1),
                                   key && textColumn(row, 2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0});
               });
    if (keyColumns != 1) {
        for (Column& column : columns)
            column.rowidAlias = false;
    }
    return columns;
}

// A column list that sets every column and the rowid: through the column that is the rowid, or
// through "rowid" itself where no column is.
template <typename Term>
QString rowidAndColumns(const QList<Column>& columns, Term term, const QString& rowid = QStringLiteral("rowid"))
{
    QStringList terms;
    bool hasAlias = false;
    for (int index = 0; index < columns.size(); ++index) {
        terms.append(term(index, columns.at(index)));
        hasAlias = hasAlias || columns.at(index).rowidAlias;
    }
    if (!hasAlias)
        terms.prepend(rowid);
    return terms.join(QLatin1Char(','));
}

int takeRecoveredStatement(void* run, const char* statement)
{
    // A row handed over as values leaves a null statement behind.
    return !statement || static_cast<SalvageRun*>(run)->takeStatement(statement) ? SQLITE_OK : SQLITE_ERROR;
}

void takeRecoveredRow(sqlite3_context* context, int count, sqlite3_value** values)
{
    static_cast<SalvageRun*>(sqlite3_user_data(context))->takeRow(context, count, values);
}

void takeRecoveredSchemaText(sqlite3_context* context, int, sqlite3_value** values)
{
    static_cast<SalvageRun*>(sqlite3_user_data(context))->takeSchemaText(context, values);
}

QByteArray bytesOf(sqlite3_value* value)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QByteArray(text, sqlite3_value_bytes(value)) : QByteArray();
}

} // namespace

SalvageRun::SalvageRun(const Paths& paths, const QByteArray& passphrase)
    : paths_(paths), passphrase_(passphrase), schemaTexts_(std::make_unique<SalvageSchemaTexts>())
{
    const QFileInfo output(paths_.output);
    temporaryPath_ = output.absolutePath() + QStringLiteral("/.") + output.fileName() + QStringLiteral(".salvaging");
}

SalvageRun::~SalvageRun()
{
    closeAll();
    QFile::remove(temporaryPath_);
}

int SalvageRun::run()
{
    if (!checkPaths() || !openSource())
        return -1;
    writeLine(QStringLiteral("salvage of ") + paths_.source);
    if (!openOutput())
        return -1;
    attributeDamagedPages();
    schemaTexts_->setVersion(sourceVersion());
    if (!recoverRows() || !copyIntactTables() || !placeLostRows() || !checkOutput())
        return -1;
    if (sqlite3_exec(output_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(QStringLiteral("the salvaged database could not be committed: ") + errorOf(output_));
        return -1;
    }
    if (!intactTables_.isEmpty() && !execute(output_, QStringLiteral("DETACH DATABASE salvage_source"))) {
        fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be let go: ") + errorOf(output_));
        return -1;
    }
    report();
    if (!putInPlace())
        return -1;
    writeLine(QStringLiteral("the source was not changed"));
    writeLine(QStringLiteral("result: the salvaged database was written to ") + paths_.output);
    return 0;
}

QString SalvageRun::damageNote(const QString& source, const QByteArray& passphrase)
{
    QFile file(source);
    QString reason;
    const std::unique_ptr<SalvageCipher> cipher =
        file.open(QIODevice::ReadOnly) ? SalvageCipher::forFile(file, passphrase, reason) : nullptr;
    if (!cipher)
        return QString();
    const int damaged = cipher->damagedPages(file).size();
    if (damaged == 0)
        return QString();
    return QStringLiteral("damaged pages: %1 of %2; DatabaseConverter --salvage <source> <config> -o <salvaged> writes "
                          "every row that can still be read into a new database")
        .arg(damaged)
        .arg(file.size() / cipher->pageSize());
}

bool SalvageRun::checkPaths()
{
    if (paths_.output.isEmpty())
        return fail(QStringLiteral("--salvage needs -o <salvaged>: the source itself is never written"));
    const QFileInfo source(paths_.source);
    if (!source.isFile())
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened"));
    const QFileInfo output(paths_.output);
    if (output.exists() && output.canonicalFilePath() == source.canonicalFilePath())
        return fail(QStringLiteral("the salvaged database must not replace its source"));
    return true;
}

bool SalvageRun::openSource()
{
    QFile file(paths_.source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened: ") + file.errorString());
    QString reason;
    cipher_ = SalvageCipher::forFile(file, passphrase_, reason);
    if (!cipher_)
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" cannot be salvaged: ") + reason);
    reason = cipher_->headerMismatch(file);
    if (!reason.isEmpty())
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" cannot be salvaged: ") + reason);
    pageCount_ = static_cast<quint32>(file.size() / cipher_->pageSize());
    damagedPages_ = cipher_->damagedPages(file).toList();
    vfs_ = std::make_unique<SalvageVfs>(*cipher_);
    if (!vfs_->isRegistered())
        return fail(QStringLiteral("the file layer for reading the source could not be set up"));
    if (sqlite3_open_v2(QFile::encodeName(paths_.source).constData(), &source_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        vfs_->name())
        != SQLITE_OK)
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be opened: ") + errorOf(source_));
    return true;
}

bool SalvageRun::openOutput()
{
    QFile::remove(temporaryPath_);
    // A salvage of a file in the current format keeps its key and salt, which spares deriving a
    // new key; an old format's key is no key of the current one.
    const QByteArray outputKey =
        cipher_->format() == SalvageCipher::Format::SQLCIPHER_4 ? cipher_->rawKey().toLatin1() : passphrase_;
    if (sqlite3_open_v2(QFile::encodeName(temporaryPath_).constData(), &output_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK
        || sqlite3_key_v2(output_, "main", outputKey.constData(), outputKey.size()) != SQLITE_OK)
        return fail(QStringLiteral("the salvaged database could not be created: ") + errorOf(output_));
    // The file only counts once it is complete and renamed into place: no journal is needed, and
    // the one commit syncs it.
    if (!execute(output_, QStringLiteral("PRAGMA journal_mode = OFF")) || !execute(output_, QStringLiteral("BEGIN")))
        return fail(QStringLiteral("the salvaged database could not be created: ") + errorOf(output_));
    return true;
}

void SalvageRun::countFoundRow()
{
    if (++rowsFound_ % progressInterval == 0)
        writeToConsole(QStringLiteral("Salvaging ... ") + QString::number(rowsFound_) + QStringLiteral(" entries completed\r\n"));
}

bool SalvageRun::takeStatement(const char* statement)
{
    // The transaction is this run's own, and the page size SQLCipher's.
    const QByteArray text(statement);
    if (text == "BEGIN" || text == "COMMIT" || text.startsWith("PRAGMA page_size"))
        return true;
    const bool insert = text.startsWith("INSERT");
    if (insert)
        countFoundRow();
    const QString table = insertedTable(statement);
    if (!executeOne(output_, statement, statementError_))
        return false;
    // The recovery ignores rows that break a constraint of their table; they are counted.
    if (insert && sqlite3_changes(output_) == 0)
        ++refusedRows_[table.isEmpty() ? lostAndFoundName : table];
    return true;
}

// A row of a table, handed over as values: written through the INSERT the recovery made for it,
// prepared once on the output.
void SalvageRun::takeRow(sqlite3_context* context, int count, sqlite3_value** values)
{
    // Asked with a table's name alone: whether to read its rows at all. The rows of intact tables
    // come from SQLite itself afterwards (copyIntactTables).
    if (count == 1) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])));
        sqlite3_result_int(context, intactTables_.contains(table) ? 0 : 1);
        return;
    }
    sqlite3_result_null(context);
    countFoundRow();
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text || !statementError_.isEmpty())
        return;
    if (!lastInsert_ || qstrcmp(lastInsert_->text.constData(), text) != 0) {
        std::unique_ptr<PreparedInsert>& insert = inserts_[QByteArray(text)];
        if (!insert) {
            insert = std::make_unique<PreparedInsert>();
            insert->text = text;
            insert->table = insertedTable(text);
            if (sqlite3_prepare_v3(output_, text, -1, SQLITE_PREPARE_PERSISTENT, &insert->statement, nullptr) != SQLITE_OK) {
                statementError_ = errorOf(output_);
                sqlite3_result_error(context, "a recovered row could not be written", -1);
                return;
            }
        }
        lastInsert_ = insert.get();
    }
    // Every parameter is bound anew: one left over would carry the row before's value.
    sqlite3_stmt* statement = lastInsert_->statement;
    const int parameters = sqlite3_bind_parameter_count(statement);
    int code = parameters <= count - 1 ? SQLITE_OK : SQLITE_RANGE;
    for (int parameter = 1; code == SQLITE_OK && parameter <= parameters; ++parameter)
        code = sqlite3_bind_value(statement, parameter, values[parameter]);
    if (code != SQLITE_OK) {
        statementError_ = QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_result_error(context, "a recovered row could not be written", -1);
        return;
    }
    code = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (code != SQLITE_DONE) {
        statementError_ = errorOf(output_);
        sqlite3_result_error(context, "a recovered row could not be written", -1);
        return;
    }
    // The recovery ignores rows that break a constraint of their table; they are counted.
    if (sqlite3_changes(output_) == 0)
        ++refusedRows_[lastInsert_->table];
}

// A schema row's text as the recovery found it: replaced by the one that may be run, or NULL.
void SalvageRun::takeSchemaText(sqlite3_context* context, sqlite3_value** values)
{
    const QByteArray text = schemaTexts_->textFor(QString::fromUtf8(bytesOf(values[0])), QString::fromUtf8(bytesOf(values[1])),
                                                  bytesOf(values[3]), sqlite3_value_int64(values[2]));
    if (text.isEmpty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, text.constData(), text.size(), SQLITE_TRANSIENT);
}

// The version the source's own version table names: 0 for a whole schema without that table, -1
// where the schema cannot be read whole.
int SalvageRun::sourceVersion()
{
    // A schema row SQLite cannot read is then passed over, as the recovery does, instead of
    // hiding every table.
    execute(source_, QStringLiteral("PRAGMA writable_schema = ON"));
    const qint64 tables = singleNumber(source_, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'database_version_info'"));
    // Without that table the file is of version 0, unless part of its schema could not be read.
    const bool schemaWhole = damagedPagesOfNoKnownTable_ == 0 && !damagedPagesOf_.contains(QStringLiteral("sqlite_schema"));
    if (tables <= 0)
        return tables == 0 && schemaWhole ? 0 : -1;
    const qint64 version = singleNumber(source_, QStringLiteral("SELECT ifnull(max(version), 0) FROM database_version_info"));
    return version >= 0 && version <= std::numeric_limits<int>::max() ? static_cast<int>(version) : -1;
}

void SalvageRun::finalizeInserts()
{
    for (const auto& insert : inserts_)
        sqlite3_finalize(insert.second->statement);
    inserts_.clear();
    lastInsert_ = nullptr;
}

bool SalvageRun::recoverRows()
{
    sqlite3_recover* recovery = sqlite3_recover_init_sql(source_, "main", &takeRecoveredStatement, this);
    if (!recovery)
        return fail(QStringLiteral("the recovery could not start"));
    QByteArray lostAndFound = lostAndFoundName.toUtf8();
    sqlite3_recover_row_function rowFunction = &takeRecoveredRow;
    sqlite3_recover_row_function schemaFunction = &takeRecoveredSchemaText;
    sqlite3_recover_config(recovery, SQLITE_RECOVER_LOST_AND_FOUND, lostAndFound.data());
    sqlite3_recover_config(recovery, SQLITE_RECOVER_ROW_FUNCTION, &rowFunction);
    sqlite3_recover_config(recovery, SQLITE_RECOVER_SCHEMA_FUNCTION, &schemaFunction);
    sqlite3_recover_run(recovery);
    const QString message = QString::fromUtf8(sqlite3_recover_errmsg(recovery));
    const int code = sqlite3_recover_finish(recovery);
    finalizeInserts();
    if (!statementError_.isEmpty())
        return fail(QStringLiteral("the salvaged database could not be written: ") + statementError_);
    if (code != SQLITE_OK)
        return fail(QStringLiteral("the recovery failed: ") + message);
    return true;
}

// Rows the recovery found outside any table (their b-tree's path to its root is lost) are
// brought back where they certainly belong; what stays is reported.
bool SalvageRun::placeLostRows()
{
    forEachRow(output_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE '%1%'").arg(lostAndFoundName),
               [this](sqlite3_stmt* row) { lostAndFoundTables_.append(textColumn(row, 0)); });
    if (lostAndFoundTables_.isEmpty())
        return restoreMissingTables(QString());
    for (const QString& lost : qAsConst(lostAndFoundTables_)) {
        if (!rebuildLostSchema(lost) || !restoreMissingTables(lost) || !placeByColumnCount(lost) || !dropIndexEntries(lost))
            return false;
        qint64 remaining = 0;
        if (!countRows(output_, lost, remaining))
            return fail(QStringLiteral("table ") + lost + QStringLiteral(" could not be read: ") + errorOf(output_));
        if (remaining == 0 && !execute(output_, QStringLiteral("DROP TABLE ") + sqlIdentifier(lost)))
            return fail(QStringLiteral("table ") + lost + QStringLiteral(" could not be removed: ") + errorOf(output_));
    }
    return true;
}

// Where the schema's own root (page 1) is lost, the schema's rows are among the lost ones: they
// give each table's text and root page, and the rows found under that root are the table's.
bool SalvageRun::rebuildLostSchema(const QString& lost)
{
    struct Entry
    {
        QString type;
        QString name;
        qint64 root;
        QByteArray text;
    };
    QList<Entry> entries;
    forEachRow(output_,
               QStringLiteral("SELECT c0, c1, c3, c4 FROM %1 WHERE nfield = 5 AND c0 IN ('table', 'index') AND typeof(c1) = 'text' "
                              "AND typeof(c3) = 'integer' ORDER BY c0 DESC, c1 = 'database_version_info' DESC, c1 = 'sqlite_sequence'")
                   .arg(sqlIdentifier(lost)),
               [&entries](sqlite3_stmt* row) {
                   entries.append({textColumn(row, 0), textColumn(row, 1), sqlite3_column_int64(row, 2),
                                   QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(row, 3)))});
               });
    if (entries.isEmpty())
        return true;
    const QSet<QString> existing = namesInSchema(output_);
    QStringList rebuilt;
    for (const Entry& entry : qAsConst(entries)) {
        if (existing.contains(entry.name) && entry.name != QLatin1String("sqlite_sequence"))
            continue;
        // SQLite makes its key counters with the first AUTOINCREMENT table, and a UNIQUE
        // constraint's index with its table.
        // A text that does not run (one stored across pages the recovery could not follow) leaves
        // its table's rows where they are, reported.
        // The stored text itself is only run where it passes as one CREATE statement.
        const QByteArray text = entry.type == QLatin1String("index") && entry.text.isEmpty()
            ? QByteArray()
            : schemaTexts_->textFor(entry.type, entry.name, entry.text, entry.root);
        QString error;
        const bool made = entry.name == QLatin1String("sqlite_sequence")
            ? singleNumber(output_, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'sqlite_sequence'")) == 1
            : (entry.type == QLatin1String("index") && entry.text.isEmpty()) || (!text.isEmpty() && executeOne(output_, text.constData(), error));
        if (!made)
            continue;
        // The rows moved into AUTOINCREMENT tables set counters of their own; the old counters,
        // which also remember deleted keys, replace them.
        const bool counters = entry.name == QLatin1String("sqlite_sequence");
        const bool placed = entry.type != QLatin1String("table")
            || ((!counters || execute(output_, QStringLiteral("DELETE FROM sqlite_sequence")))
                && moveLostRows(lost, entry.name, QStringLiteral("rootpgno = %1").arg(entry.root)));
        if (!placed)
            return fail(QStringLiteral("the rows of table ") + entry.name + QStringLiteral(" could not be placed: ") + errorOf(output_));
        // What stays under an index's root are its entries, made anew with the index.
        if (entry.type == QLatin1String("index")
            && !execute(output_, QStringLiteral("DELETE FROM %1 WHERE rootpgno = %2 AND id IS NULL").arg(sqlIdentifier(lost)).arg(entry.root)))
            return fail(QStringLiteral("index ") + entry.name + QStringLiteral(" could not be rebuilt: ") + errorOf(output_));
        rebuilt.append(textLiteral(entry.name));
        // The tables after it take their texts from the version the rows of its table name.
        if (entry.name == QLatin1String("database_version_info"))
            learnVersionFromOutput();
    }
    rebuiltSchema_ = !rebuilt.isEmpty();
    return rebuilt.isEmpty()
        || execute(output_, QStringLiteral("DELETE FROM %1 WHERE nfield = 5 AND c0 IN ('table', 'index') AND c1 IN (%2)")
                                .arg(sqlIdentifier(lost), rebuilt.join(QLatin1Char(','))))
        || fail(QStringLiteral("the schema could not be rebuilt: ") + errorOf(output_));
}

// Where the source's schema could not be read, the version rows salvaged so far name its version.
void SalvageRun::learnVersionFromOutput()
{
    if (schemaTexts_->version() >= 0)
        return;
    const qint64 version = singleNumber(output_, QStringLiteral("SELECT max(version) FROM database_version_info HAVING count(*) > 0"));
    if (version >= 0 && version <= std::numeric_limits<int>::max())
        schemaTexts_->setVersion(static_cast<int>(version));
}

// A table of the source's schema version that nothing made so far (its schema row refused or
// lost) is made with its version's text and takes the rows found under its root, where known.
bool SalvageRun::restoreMissingTables(const QString& lost)
{
    learnVersionFromOutput();
    const QSet<QString> existing = namesInSchema(output_);
    const bool schemaLost = damagedPagesOfNoKnownTable_ > 0 || damagedPagesOf_.contains(QStringLiteral("sqlite_schema"));
    for (const SalvageSchemaTexts::MissingTable& table : schemaTexts_->missingTables(existing, schemaLost)) {
        QString error;
        if (!executeOne(output_, table.text.constData(), error))
            return fail(QStringLiteral("table ") + table.name + QStringLiteral(" could not be made: ") + error);
        if (table.root > 0 && !lost.isEmpty() && !moveLostRows(lost, table.name, QStringLiteral("rootpgno = %1").arg(table.root)))
            return fail(QStringLiteral("the rows of table ") + table.name + QStringLiteral(" could not be placed: ") + errorOf(output_));
    }
    return true;
}

// Rows of intact leaves under a lost interior page: where exactly one table has their number of
// columns, they are its rows. A table of the source's schema version that could not be made
// counts too (of every version, while the version is not known): its rows must not go elsewhere.
bool SalvageRun::placeByColumnCount(const QString& lost)
{
    QHash<int, QStringList> tablesWithColumns;
    const QSet<QString> made = namesInSchema(output_);
    forEachRow(output_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'"),
               [&](sqlite3_stmt* row) {
                   const QString table = textColumn(row, 0);
                   if (!table.startsWith(lostAndFoundName))
                       tablesWithColumns[columnsOf(output_, table).size()].append(table);
               });
    const QHash<int, QSet<QString>> possible = schemaTexts_->tablesByColumnCount(made);
    for (auto it = tablesWithColumns.cbegin(); it != tablesWithColumns.cend(); ++it) {
        const bool unmade = !(possible.value(it.key()) - made).isEmpty();
        if (it.value().size() == 1 && !unmade && !moveLostRows(lost, it.value().first(), QStringLiteral("nfield = %1").arg(it.key())))
            return fail(QStringLiteral("rows found outside their table could not be placed: ") + errorOf(output_));
    }
    return true;
}

// Entries of index b-trees (no rowid) are not rows: the indexes are made anew from the rows.
// A table without rowids would keep its rows in such entries, so then they stay.
bool SalvageRun::dropIndexEntries(const QString& lost)
{
    const qint64 withoutRowid =
        singleNumber(output_, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND sql LIKE '%WITHOUT%ROWID%'"));
    return withoutRowid != 0 || execute(output_, QStringLiteral("DELETE FROM %1 WHERE id IS NULL").arg(sqlIdentifier(lost)))
        || fail(QStringLiteral("table ") + lost + QStringLiteral(" could not be written: ") + errorOf(output_));
}

// Moves the rows of `lost` that meet `condition` and have `table`'s number of columns into
// `table`, with their rowid; a row whose rowid the table already holds stays where it is.
bool SalvageRun::moveLostRows(const QString& lost, const QString& table, const QString& condition)
{
    const QList<Column> columns = columnsOf(output_, table);
    // The lost rows' table has a column per field of its widest row: a table with more columns
    // has no rows there.
    int fields = 0;
    for (const Column& column : columnsOf(output_, lost))
        fields += column.name == QStringLiteral("c%1").arg(fields) ? 1 : 0;
    if (columns.isEmpty() || columns.size() > fields)
        return true;
    const QString names = rowidAndColumns(columns, [](int, const Column& column) { return sqlIdentifier(column.name); });
    const QString values = rowidAndColumns(columns, [](int index, const Column& column) {
        return column.rowidAlias ? QStringLiteral("id") : QStringLiteral("c%1").arg(index);
    }, QStringLiteral("id"));
    QString same;
    for (int index = 0; index < columns.size(); ++index) {
        if (!columns.at(index).rowidAlias)
            same += QStringLiteral(" AND t.%1 IS l.c%2").arg(sqlIdentifier(columns.at(index).name)).arg(index);
    }
    const QString rows = QStringLiteral("%1 AND nfield = %2 AND id IS NOT NULL").arg(condition).arg(columns.size());
    return execute(output_, QStringLiteral("INSERT OR IGNORE INTO %1(%2) SELECT %3 FROM %4 WHERE %5 AND id NOT IN (SELECT rowid FROM %1)")
                                .arg(sqlIdentifier(table), names, values, sqlIdentifier(lost), rows))
        && execute(output_, QStringLiteral("DELETE FROM %1 AS l WHERE %2 AND EXISTS (SELECT 1 FROM %3 AS t WHERE t.rowid = l.id%4)")
                                .arg(sqlIdentifier(lost), rows, sqlIdentifier(table), same));
}

bool SalvageRun::checkOutput()
{
    QStringList findings;
    const bool ran = forEachRow(output_, QStringLiteral("PRAGMA main.integrity_check"),
                                [&findings](sqlite3_stmt* row) { findings.append(textColumn(row, 0)); });
    if (!ran || findings != QStringList{QStringLiteral("ok")})
        return fail(QStringLiteral("the salvaged database does not pass its integrity check: ")
                    + (ran ? findings.join(QStringLiteral("; ")) : errorOf(output_)));
    return true;
}

// A damaged page can only be named by the b-tree that points at it: its parents are followed
// up to a root that the source's schema names.
void SalvageRun::attributeDamagedPages()
{
    QHash<quint32, QString> rootNames;
    forEachRow(source_, QStringLiteral("SELECT name, rootpage FROM sqlite_schema WHERE rootpage > 0"),
               [&rootNames](sqlite3_stmt* row) {
                   rootNames.insert(static_cast<quint32>(sqlite3_column_int64(row, 1)), textColumn(row, 0));
               });
    if (!rootNames.contains(1))
        rootNames.insert(1, QStringLiteral("sqlite_schema"));
    QHash<quint32, quint32> parents;
    if (sqlite3_dbdata_init(source_, nullptr, nullptr) == SQLITE_OK) {
        forEachRow(source_, QStringLiteral("SELECT pgno, child FROM sqlite_dbptr"), [&parents](sqlite3_stmt* row) {
            parents.insert(static_cast<quint32>(sqlite3_column_int64(row, 1)), static_cast<quint32>(sqlite3_column_int64(row, 0)));
        });
    }
    QSet<QString> tables;
    forEachRow(source_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND rootpage > 0"),
               [&tables](sqlite3_stmt* row) { tables.insert(textColumn(row, 0)); });
    for (quint32 page : qAsConst(damagedPages_)) {
        quint32 root = page;
        for (int depth = 0; depth < deepestTree && !rootNames.contains(root) && parents.contains(root); ++depth)
            root = parents.value(root);
        if (rootNames.contains(root))
            ++damagedPagesOf_[rootNames.value(root)];
        else
            ++damagedPagesOfNoKnownTable_;
    }
    // With every damaged page placed, a table none of them belongs to reads whole through SQLite.
    if (damagedPagesOfNoKnownTable_ > 0 || damagedPagesOf_.contains(QStringLiteral("sqlite_schema")))
        return;
    for (const QString& table : qAsConst(tables)) {
        if (!damagedPagesOf_.contains(table))
            intactTables_.insert(table);
    }
    // Pages with valid HMACs can still not fit together (a cell pointer that lies): SQLite would
    // refuse to copy such a table, which the recovery then reads leaf by leaf instead.
    for (const QString& table : qAsConst(tables)) {
        QStringList findings;
        const bool checked = forEachRow(source_, QStringLiteral("PRAGMA main.quick_check(%1)").arg(sqlIdentifier(table)),
                                        [&findings](sqlite3_stmt* row) { findings.append(textColumn(row, 0)); });
        if (!checked || findings != QStringList{QStringLiteral("ok")}) {
            intactTables_.remove(table);
            inconsistentTables_.insert(table);
        }
    }
}

// The tables no damaged page belongs to are copied by SQLite itself from the source, read through
// the same file layer: exactly as stored, and without the recovery's round trip through SQL text.
bool SalvageRun::copyIntactTables()
{
    if (intactTables_.isEmpty())
        return true;
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(paths_.source).absoluteFilePath(), "/")
        + "?mode=ro&vfs=" + QByteArray(vfs_->name());
    if (!execute(output_, QStringLiteral("ATTACH DATABASE %1 AS salvage_source KEY ''").arg(textLiteral(QString::fromUtf8(uri)))))
        return fail(QStringLiteral("database ") + paths_.source + QStringLiteral(" could not be read: ") + errorOf(output_));
    QStringList ordered = intactTables_.values();
    std::sort(ordered.begin(), ordered.end());
    // The old key counters last: copying into AUTOINCREMENT tables sets counters of their own.
    const QString counters = QStringLiteral("sqlite_sequence");
    if (ordered.removeAll(counters) > 0)
        ordered.append(counters);
    for (const QString& table : qAsConst(ordered)) {
        const QList<Column> columns = columnsOf(output_, table);
        const QString names = rowidAndColumns(columns, [](int, const Column& column) { return sqlIdentifier(column.name); });
        const bool copied = !columns.isEmpty() && (table != counters || execute(output_, QStringLiteral("DELETE FROM sqlite_sequence")))
            && execute(output_, QStringLiteral("INSERT INTO main.%1(%2) SELECT %2 FROM salvage_source.%1").arg(sqlIdentifier(table), names));
        if (!copied)
            return fail(QStringLiteral("table ") + table + QStringLiteral(" could not be copied: ") + errorOf(output_));
    }
    // Detached after the commit: SQLite lets no database go inside a transaction that read it.
    return true;
}

void SalvageRun::report()
{
    writeLine(QStringLiteral("pages: %1, of which %2 could not be read").arg(pageCount_).arg(damagedPages_.size()));
    writeLine(QStringLiteral("tables:"));
    QStringList tables;
    forEachRow(output_, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"),
               [&tables](sqlite3_stmt* row) { tables.append(textColumn(row, 0)); });
    for (const QString& table : qAsConst(tables)) {
        qint64 rows = 0;
        countRows(output_, table, rows);
        QString line = QStringLiteral("  %1 %2 rows").arg(table, -46).arg(rows, 10);
        if (damagedPagesOf_.value(table) > 0)
            line += QStringLiteral(", %1 page(s) could not be read").arg(damagedPagesOf_.value(table));
        if (inconsistentTables_.contains(table))
            line += QStringLiteral(", its pages do not fit together and were read one by one");
        if (refusedRows_.value(table) > 0)
            line += QStringLiteral(", %1 row(s) broke a constraint and were left out").arg(refusedRows_.value(table));
        writeLine(line);
    }
    for (auto it = damagedPagesOf_.cbegin(); it != damagedPagesOf_.cend(); ++it) {
        if (!tables.contains(it.key()))
            writeLine(QStringLiteral("  %1 %2 page(s) could not be read").arg(it.key(), -46).arg(it.value()));
    }
    const QStringList refusals = schemaTexts_->refusals();
    if (!refusals.isEmpty())
        writeLine(QStringLiteral("schema texts of the source that were not run:"));
    for (const QString& refusal : refusals)
        writeLine(QStringLiteral("  ") + refusal);
    if (damagedPagesOfNoKnownTable_ > 0)
        writeLine(QStringLiteral("pages that could not be read and that no readable page points at: %1").arg(damagedPagesOfNoKnownTable_));
    for (const QString& lost : qAsConst(lostAndFoundTables_)) {
        qint64 rows = 0;
        if (countRows(output_, lost, rows) && rows > 0)
            writeLine(QStringLiteral("%1 row(s) were found that fit no table; they are kept in table %2").arg(rows).arg(lost));
    }
}

bool SalvageRun::putInPlace()
{
    const bool closed = sqlite3_close(output_) == SQLITE_OK;
    output_ = nullptr;
    if (!closed)
        return fail(QStringLiteral("the salvaged database could not be closed"));
    if (QFile::exists(paths_.output) && !QFile::remove(paths_.output))
        return fail(QStringLiteral("database ") + paths_.output + QStringLiteral(" could not be replaced"));
    if (!QFile::rename(temporaryPath_, paths_.output))
        return fail(QStringLiteral("the salvaged database could not be put at ") + paths_.output);
    return true;
}

bool SalvageRun::fail(const QString& reason)
{
    writeError(reason + QStringLiteral("; the source was not changed"));
    closeAll();
    QFile::remove(temporaryPath_);
    return false;
}

void SalvageRun::closeAll()
{
    finalizeInserts();
    if (source_)
        sqlite3_close(source_);
    source_ = nullptr;
    if (output_)
        sqlite3_close(output_);
    output_ = nullptr;
}
