/*
 * Answers two lookups for each table of an old schema version. For the CREATE TABLE text, a
 * per-version map built once at static initialisation names a table converter, falling back to one
 * shared default that keeps the old text. For rows, an ordered chain of version bounds picks a row
 * converter maker, falling back to a plain InsertDefaultData copy. Table converters are owned by a
 * process-wide list and handed out as raw pointers; row converters are made new on every call and
 * owned by the caller.
 */
#include "DatabaseEntryConverterFactory.h"

#include "ChamberConverters.h"
#include "GlobalSettingsConverters.h"
#include "RecordingConverters.h"
#include "TableConverters.h"
#include "UserAndAlarmConverters.h"

#include <climits>
#include <functional>
#include <vector>

namespace {

// The table converters live as long as the process; every registration has an instance of its own.
std::vector<std::unique_ptr<DatabaseEntryConverter>>& ownedConverters()
{
    // A function-local static, so the list exists before the first registration even while mapper_
    // is being built during static initialisation.
    static std::vector<std::unique_ptr<DatabaseEntryConverter>> converters;
    return converters;
}

template <typename Converter>
DatabaseEntryConverter* registered()
{
    // Pointers into the vector stay valid as it grows, since the vector moves only the
    // unique_ptrs, never the objects they own.
    ownedConverters().push_back(std::make_unique<Converter>());
    return ownedConverters().back().get();
}

QMap<int, QMap<QString, DatabaseEntryConverter*>> buildMapper()
{
    QMap<int, QMap<QString, DatabaseEntryConverter*>> mapper;
    // Only versions 0 to 18 get a map; any other version finds none, and converter() then answers
    // with the default for every table.
    for (int version = 0; version <= 18; ++version) {
        QMap<QString, DatabaseEntryConverter*>& tables = mapper[version];
        // Each condition names the newest old version that still needs the converter: chamber, for
        // instance, gets ChamberV13 for versions 0 to 12 and the default text from 13 on.
        if (version <= 12)
            tables.insert(QStringLiteral("chamber"), registered<ChamberV13>());
        if (version <= 17)
            tables.insert(QStringLiteral("global_settings"), registered<GlobalSettingsTable>());
        if (version <= 3)
            tables.insert(QStringLiteral("recording"), registered<recordingTableV4>());
        if (version <= 5)
            tables.insert(QStringLiteral("record_set"), registered<recordSetTableV6>());
        if (version <= 6)
            tables.insert(QStringLiteral("program"), registered<ProgramTableV7>());
        if (version <= 16)
            tables.insert(QStringLiteral("application_alarm"), registered<ApplicationAlarmV17>());
        // Registered for every version 0 to 18, and freshly each time, so the loop makes 19
        // separate ApplicationUser objects.
        tables.insert(QStringLiteral("application_user"), registered<ApplicationUser>());
        // The single table served for exactly one version: any other version copies its text
        // unchanged.
        if (version == 14)
            tables.insert(QStringLiteral("chamber_has_subscribed_signal"), registered<ChamberHasSubscribedSignalV15>());
    }
    return mapper;
}

using RowConverterMaker = std::function<std::unique_ptr<InsertDefaultData>(const QString&, const QStringList&)>;

struct ChainEntry
{
    // The newest old version this entry still serves; entries must stay in ascending order of this
    // bound for chainEntry() to work.
    int newestVersionStartingHere;
    const char* table;
    const char* converterName;
    RowConverterMaker make;
};

template <typename Converter>
RowConverterMaker maker()
{
    // Captures nothing, so every call of the maker builds an independent converter for the given
    // table and its old columns.
    return [](const QString& table, const QStringList& columns) -> std::unique_ptr<InsertDefaultData> {
        return std::make_unique<Converter>(table, columns);
    };
}

// A version enters the chain at the first entry whose bound it does not exceed and walks down
// from there; the first entry for its table decides the row converter.
const std::vector<ChainEntry>& chain()
{
// The name travels with the entry for the check mode, which reports what would serve a table.
#define NAMED_ENTRY(bound, table, Converter) ChainEntry{bound, table, #Converter, maker<Converter>()}
    static const std::vector<ChainEntry> entries = {
        NAMED_ENTRY(1, "global_settings", GlobalSettingConverterVersion1),
        NAMED_ENTRY(2, "record_set", RecordsetConverterFromVersion2),
        NAMED_ENTRY(5, "record_set", RecordsetConverterFromVersion3),
        NAMED_ENTRY(8, "global_settings", GlobalSettingConverterVersion8),
        NAMED_ENTRY(9, "application_alarm", ApplicationAlarmConverterFromVersion9),
        NAMED_ENTRY(10, "chamber", ChamberModbusTcpFromVersion10),
        NAMED_ENTRY(11, "global_settings", GlobalSettingConverterFromVersion11),
        NAMED_ENTRY(12, "chamber", ChamberConverterFromVersion12),
        NAMED_ENTRY(13, "global_settings", GlobalSettingConverterFromVersion13),
        NAMED_ENTRY(16, "application_alarm", ApplicationAlarmConverterFromVersion16),
        NAMED_ENTRY(17, "global_settings", GlobalSettingsConverterFromVersion17),
        NAMED_ENTRY(18, "application_user", ApplicationUserConverterFromVersion18),
        NAMED_ENTRY(INT_MAX, "recording", RecordingV4),
    };
    return entries;
}
#undef NAMED_ENTRY

// The chain entry that serves `table` of `version`, or nullptr for a plain copy.
const ChainEntry* chainEntry(int version, const QString& table)
{
    const std::vector<ChainEntry>& entries = chain();
    auto entry = entries.cbegin();
    // Skips every entry whose bound lies below the version; for version 10 the bounds 1, 2, 5, 8
    // and 9 are passed and the walk starts at the chamber entry with bound 10.
    while (entry != entries.cend() && version > entry->newestVersionStartingHere)
        ++entry;
    // From the entry point onwards the first entry naming the table wins: version 10 gives chamber
    // ChamberModbusTcpFromVersion10, global_settings GlobalSettingConverterFromVersion11 (bound
    // 11), and record_set nothing, since both its entries lie below.
    for (; entry != entries.cend(); ++entry) {
        if (table == QLatin1String(entry->table))
            return &*entry;
    }
    // Also reached for every table but recording once a version exceeds 18, where only the INT_MAX
    // entry is left.
    return nullptr;
}

} // namespace

// Built once when the program starts; converter() only reads it afterwards.
const QMap<int, QMap<QString, DatabaseEntryConverter*>> DatabaseEntryConverterFactory::mapper_ = buildMapper();
// Shared by every version and table, which is why the column names are never set on it.
DatabaseEntryConverter DatabaseEntryConverterFactory::defaultConverter_{QString()};

DatabaseEntryConverter* DatabaseEntryConverterFactory::converter(int version, const QString& table)
{
    // constFind avoids the insertion that operator[] would make for an unknown version.
    const auto tables = mapper_.constFind(version);
    if (tables == mapper_.constEnd())
        return &defaultConverter_;
    return tables->value(table, &defaultConverter_);
}

DatabaseEntryConverter* DatabaseEntryConverterFactory::converter(int version, const QString& table,
                                                                 const QStringList& columns)
{
    DatabaseEntryConverter* found = converter(version, table);
    // The default converter is shared, so only a converter owned by one version and table gets the
    // column names of this table.
    if (found != &defaultConverter_)
        found->setOldColumnNames(columns);
    return found;
}

std::unique_ptr<InsertDefaultData> DatabaseEntryConverterFactory::dataConverter(int version, const QString& table,
                                                                const QStringList& columns)
{
    const ChainEntry* const entry = chainEntry(version, table);
    // A table with no chain entry is copied as it stands by the base class.
    return entry != nullptr ? entry->make(table, columns) : std::make_unique<InsertDefaultData>(table, columns);
}

QString DatabaseEntryConverterFactory::dataConverterName(int version, const QString& table)
{
    const ChainEntry* const entry = chainEntry(version, table);
    // Reports the same choice as dataConverter() without building a converter; the fallback name
    // matches the class that dataConverter() makes.
    return QString::fromLatin1(entry != nullptr ? entry->converterName : "InsertDefaultData");
}
