/*
 * Writes the two sample databases through EncryptedSampleFile. Each table is created in the chosen
 * version's layout and filled from newest-layout rows supplied by SampleContent or
 * RecordsetGenerator, projected column by column onto that version. Each table written adds its
 * name and row count to a per-database list that summary reports, so summary belongs after both
 * writes. Any failing step stops the write and removes the partly written file.
 */
#include "SampleDatabaseWriter.h"

#include "Base/Connection/DatabaseConnection/Access/DatabaseConstants.h"
#include "RecordsetGenerator.h"
#include "SampleContent.h"
#include "SampleSchema.h"

#include <QFile>
#include <QVector>

using quorin::base::connection::databaseconnection::databaseSchemaVersionNumber;

namespace {

// Positions of a version's columns within the newest layout of the same table.
QVector<int> positionsInNewestLayout(const TableLayout& layout, int version)
{
    // A column that the newest layout lacks gets index -1, and QList::value then yields an invalid
    // QVariant for it, so it is written as NULL.
    const QStringList newest = layout.columnNames(databaseSchemaVersionNumber);
    QVector<int> positions;
    for (const QString& column : layout.columnNames(version))
        positions.append(newest.indexOf(column));
    return positions;
}

// A half-written file must not pass for a sample.
bool removeOnFailure(bool written, const QString& path)
{
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace

SampleDatabaseWriter::SampleDatabaseWriter(const GeneratorOptions& options) : options_(options)
{
}

bool SampleDatabaseWriter::writeProductDatabase()
{
    // Clearing first keeps a repeated write from reporting its tables twice.
    productCounts_.clear();
    bool written = false;
    {
        // The enclosing block ends the file object before its path may be removed on failure.
        EncryptedSampleFile file(QStringLiteral("sampleProductDatabase"));
        // The chain stops at the first failing step, and commit runs only after every table was
        // written.
        written = file.create(options_.databasePath, options_.sqlcipher3Format) && writeProductTables(file)
            && file.commit();
    }
    return removeOnFailure(written, options_.databasePath);
}

bool SampleDatabaseWriter::writeConfigurationDatabase()
{
    configurationCounts_.clear();
    bool written = false;
    {
        EncryptedSampleFile file(QStringLiteral("sampleConfigurationDatabase"));
        // The configuration file is always created with the format flag off, whatever
        // sqlcipher3Format says.
        written = file.create(options_.configurationPath, false) && writeConfigurationTables(file) && file.commit();
    }
    return removeOnFailure(written, options_.configurationPath);
}

bool SampleDatabaseWriter::writeProductTables(EncryptedSampleFile& file)
{
    const RecordingPlan plan(options_.recordings, options_.recordsets);
    const SampleContent content(plan, options_.schemaVersion);
    RecordsetGenerator recordsets(plan);
    for (const TableLayout& layout : SampleSchema::productTables()) {
        // Tables introduced after the chosen version are skipped and get no count entry.
        if (!layout.existsIn(options_.schemaVersion))
            continue;
        // Record sets are filled one row at a time from the generator instead of being built as
        // one list, so large counts need no full copy in memory.
        const bool written = layout.name() == QLatin1String("record_set")
            ? writeTable(file, layout, plan.recordsets(),
                         [&recordsets](int index, QVariantList& row) { recordsets.fillRow(index, row); },
                         productCounts_)
            : writeTable(file, layout, content.productRows(layout.name()), productCounts_);
        if (!written)
            return false;
    }
    // The odd-names table comes only with the option, and after all regular tables.
    return !options_.oddNames
        || writeTable(file, SampleSchema::oddNamesTable(), SampleContent::oddNamesRows(), productCounts_);
}

bool SampleDatabaseWriter::writeConfigurationTables(EncryptedSampleFile& file)
{
    for (const TableLayout& layout : SampleSchema::configurationTables()) {
        if (!writeTable(file, layout, SampleContent::configurationRows(layout.name()), configurationCounts_))
            return false;
    }
    return true;
}

bool SampleDatabaseWriter::writeTable(EncryptedSampleFile& file, const TableLayout& layout,
                                      const QList<QVariantList>& rows, TableCounts& counts) const
{
    return writeTable(
        file, layout, rows.size(), [&rows](int index, QVariantList& row) { row = rows.at(index); }, counts);
}

bool SampleDatabaseWriter::writeTable(EncryptedSampleFile& file, const TableLayout& layout, int rowCount,
                                      const FullRowSource& fullRowAt, TableCounts& counts) const
{
    const int version = options_.schemaVersion;
    if (!file.execute(layout.createStatement(version)))
        return false;
    const QVector<int> positions = positionsInNewestLayout(layout, version);
    // One full row is reused for every index; both row sources overwrite all of its positions.
    QVariantList fullRow;
    const auto projectedRowAt = [&](int index, QVariantList& row) {
        fullRowAt(index, fullRow);
        // Padding only grows the row, so a reused row keeps its size from earlier calls and each
        // position is then overwritten.
        while (row.size() < positions.size())
            row.append(QVariant());
        for (int i = 0; i < positions.size(); ++i)
            row[i] = fullRow.value(positions.at(i));
    };
    if (!file.insertRows(layout.name(), layout.columnNames(version), rowCount, projectedRowAt))
        return false;
    // The count is the number of rows offered, for example zero for a table that SampleContent has
    // no rows for.
    counts.append({layout.name(), rowCount});
    return true;
}

QString SampleDatabaseWriter::describe(const QString& path, const TableCounts& counts)
{
    qint64 total = 0;
    QStringList tables;
    for (const auto& count : counts) {
        total += count.second;
        tables.append(QStringLiteral("%1 %2").arg(count.first, QString::number(count.second)));
    }
    // For counts room 2 and program 3, this gives "path (2 tables, 5 rows: room 2, program 3)".
    return QStringLiteral("%1 (%2 tables, %3 rows: %4)")
        .arg(path, QString::number(counts.size()), QString::number(total), tables.join(QStringLiteral(", ")));
}

QString SampleDatabaseWriter::summary() const
{
    return QStringLiteral("Schema version %1, SQLCipher %2: %3; configuration: %4")
        .arg(options_.schemaVersion)
        .arg(options_.sqlcipher3Format ? 3 : 4)
        .arg(describe(options_.databasePath, productCounts_), describe(options_.configurationPath, configurationCounts_));
}
