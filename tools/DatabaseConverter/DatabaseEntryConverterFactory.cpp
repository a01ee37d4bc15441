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
    static std::vector<std::unique_ptr<DatabaseEntryConverter>> converters;
    return converters;
}

template <typename Converter>
DatabaseEntryConverter* registered()
{
    ownedConverters().push_back(std::make_unique<Converter>());
    return ownedConverters().back().get();
}

QMap<int, QMap<QString, DatabaseEntryConverter*>> buildMapper()
{
    QMap<int, QMap<QString, DatabaseEntryConverter*>> mapper;
    for (int version = 0; version <= 18; ++version) {
        QMap<QString, DatabaseEntryConverter*>& tables = mapper[version];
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
        tables.insert(QStringLiteral("application_user"), registered<ApplicationUser>());
        if (version == 14)
            tables.insert(QStringLiteral("chamber_has_subscribed_signal"), registered<ChamberHasSubscribedSignalV15>());
    }
    return mapper;
}

using RowConverterMaker = std::function<std::unique_ptr<InsertDefaultData>(const QString&, const QStringList&)>;

struct ChainEntry
{
    int newestVersionStartingHere;
    const char* table;
    RowConverterMaker make;
};

template <typename Converter>
RowConverterMaker maker()
{
    return [](const QString& table, const QStringList& columns) -> std::unique_ptr<InsertDefaultData> {
        return std::make_unique<Converter>(table, columns);
    };
}

// A version enters the chain at the first entry whose bound it does not exceed and walks down
// from there; the first entry for its table decides the row converter.
const std::vector<ChainEntry>& chain()
{
    static const std::vector<ChainEntry> entries = {
        {1, "global_settings", maker<GlobalSettingConverterVersion1>()},
        {2, "record_set", maker<RecordsetConverterFromVersion2>()},
        {5, "record_set", maker<RecordsetConverterFromVersion3>()},
        {8, "global_settings", maker<GlobalSettingConverterVersion8>()},
        {9, "application_alarm", maker<ApplicationAlarmConverterFromVersion9>()},
        {10, "chamber", maker<ChamberModbusTcpFromVersion10>()},
        {11, "global_settings", maker<GlobalSettingConverterFromVersion11>()},
        {12, "chamber", maker<ChamberConverterFromVersion12>()},
        {13, "global_settings", maker<GlobalSettingConverterFromVersion13>()},
        {16, "application_alarm", maker<ApplicationAlarmConverterFromVersion16>()},
        {17, "global_settings", maker<GlobalSettingsConverterFromVersion17>()},
        {18, "application_user", maker<ApplicationUserConverterFromVersion18>()},
        {INT_MAX, "recording", maker<RecordingV4>()},
    };
    return entries;
}

} // namespace

const QMap<int, QMap<QString, DatabaseEntryConverter*>> DatabaseEntryConverterFactory::mapper_ = buildMapper();
DatabaseEntryConverter DatabaseEntryConverterFactory::defaultConverter_{QString()};

DatabaseEntryConverter* DatabaseEntryConverterFactory::converter(int version, const QString& table)
{
    const auto tables = mapper_.constFind(version);
    if (tables == mapper_.constEnd())
        return &defaultConverter_;
    return tables->value(table, &defaultConverter_);
}

DatabaseEntryConverter* DatabaseEntryConverterFactory::converter(int version, const QString& table,
                                                                 const QStringList& columns)
{
    DatabaseEntryConverter* found = converter(version, table);
    if (found != &defaultConverter_)
        found->setOldColumnNames(columns);
    return found;
}

std::unique_ptr<InsertDefaultData> DatabaseEntryConverterFactory::dataConverter(int version, const QString& table,
                                                                const QStringList& columns)
{
    const std::vector<ChainEntry>& entries = chain();
    auto entry = entries.cbegin();
    while (entry != entries.cend() && version > entry->newestVersionStartingHere)
        ++entry;
    for (; entry != entries.cend(); ++entry) {
        if (table == QLatin1String(entry->table))
            return entry->make(table, columns);
    }
    return std::make_unique<InsertDefaultData>(table, columns);
}
