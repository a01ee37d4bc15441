#pragma once

#include "EncryptedSampleFile.h"
#include "GeneratorOptions.h"
#include "TableLayout.h"

#include <QList>
#include <QPair>
#include <QString>

// Writes the product database in the layout of the requested schema version, and the
// configuration database that goes with it.
class SampleDatabaseWriter
{
public:
    explicit SampleDatabaseWriter(const GeneratorOptions& options);

    bool writeProductDatabase();
    bool writeConfigurationDatabase();
    // One line: both files with their tables and row counts.
    QString summary() const;

private:
    using TableCounts = QList<QPair<QString, int>>;
    // Rows in the column order of the table's newest layout.
    using FullRowSource = EncryptedSampleFile::RowSource;

    bool writeProductTables(EncryptedSampleFile& file);
    bool writeConfigurationTables(EncryptedSampleFile& file);
    bool writeTable(EncryptedSampleFile& file, const TableLayout& layout, int rowCount,
                    const FullRowSource& fullRowAt, TableCounts& counts) const;
    bool writeTable(EncryptedSampleFile& file, const TableLayout& layout, const QList<QVariantList>& rows,
                    TableCounts& counts) const;
    static QString describe(const QString& path, const TableCounts& counts);

    GeneratorOptions options_;
    TableCounts productCounts_;
    TableCounts configurationCounts_;
};
