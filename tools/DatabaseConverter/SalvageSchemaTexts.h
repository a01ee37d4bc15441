#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;

// The texts a salvage makes its tables and indexes with. A damaged file's schema rows are
// untrusted: what SQLite ignores after a row's first statement would otherwise run on the new
// database. A stored text passes only as one CREATE TABLE or CREATE INDEX statement that makes
// exactly the object its row names; a table whose text does not pass is made with its text of
// the source's schema version, where the project holds one.
class SalvageSchemaTexts
{
public:
    SalvageSchemaTexts();
    ~SalvageSchemaTexts();
    SalvageSchemaTexts(const SalvageSchemaTexts&) = delete;
    SalvageSchemaTexts& operator=(const SalvageSchemaTexts&) = delete;

    // The source's schema version; -1 while it is not known.
    void setVersion(int version) { version_ = version; }
    int version() const { return version_; }

    // The text to make `name` of `type` (its b-tree at `root`) with; empty when nothing may be
    // made (an index that is SQLite's own has no text and needs none).
    QByteArray textFor(const QString& type, const QString& name, const QByteArray& stored, qint64 root);

    struct MissingTable
    {
        QString name;
        QByteArray text;
        // Where a refused schema row put its b-tree; 0 when no row named it.
        qint64 root;
    };
    // The tables of the source's schema version that are not among `existing` although a
    // refused schema row named them (or, with `schemaLost`, the source's schema is not whole),
    // with their version's texts; each is named in the refusals.
    QList<MissingTable> missingTables(const QSet<QString>& existing, bool schemaLost);

    // The tables of the source's schema version (of every version, while it is not known) by
    // their number of columns; none for a file that is no product database (none of `made` is a
    // table of the schema's history).
    QHash<int, QSet<QString>> tablesByColumnCount(const QSet<QString>& made) const;

    // One line per stored text that was not run, with what became of its object.
    QStringList refusals() const;

private:
    bool fitsScratch(const QString& type, const QString& name, const QByteArray& text, QString& reason);
    bool runOnce(const QString& type, const QByteArray& text, QString& reason);
    int countOnScratch(const char* query, const QString& name);
    QByteArray versionText(const QString& name);

    sqlite3* scratch_ = nullptr;
    int version_ = -1;
    QHash<QString, QByteArray> accepted_;
    QMap<QString, QString> refusals_;
    // The roots of the schema rows that were refused, by name.
    QHash<QString, qint64> refusedRoots_;
};
