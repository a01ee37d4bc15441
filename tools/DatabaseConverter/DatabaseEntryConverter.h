#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Table converter: decides the CREATE TABLE text a table gets in the new database. With an empty
// text of its own it keeps the old table's text.
class DatabaseEntryConverter
{
public:
    explicit DatabaseEntryConverter(const QString& createStatement);
    virtual ~DatabaseEntryConverter();

    virtual QList<QVariant> convert(const QList<QVariant>& row);
    virtual QString convert(const QString& oldCreateStatement);
    virtual void setOldColumnNames(const QStringList& names);

private:
    QStringList oldColumnNames_;
    QString createStatement_;
};
