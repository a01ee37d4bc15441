#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// One table of a generated database as it looked in every schema version: its newest
// CREATE TABLE text, the version that added the table and the versions that added columns to it.
// Older texts are the newest text without the younger column definitions.
class TableLayout
{
public:
    TableLayout(const QString& name, int sinceVersion, const QString& createText);

    TableLayout& withColumnSince(const QString& column, int version);
    // From `version` on the table is written with `createText` (a table whose text changed
    // in other ways than by added columns).
    TableLayout& withTextSince(int version, const QString& createText);

    const QString& name() const;
    bool existsIn(int version) const;
    QString createStatement(int version) const;
    QStringList columnNames(int version) const;

private:
    QString textOf(int version) const;
    bool isDefinitionIn(const QString& definition, int version) const;

    QString name_;
    int sinceVersion_;
    QMap<int, QString> createTexts_;
    QHash<QString, int> columnSince_;
};
