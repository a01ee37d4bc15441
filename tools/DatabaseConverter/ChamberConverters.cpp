/*
 * Converts chamber rows to the nineteen columns of chamberColumns(), and both converters fix
 * is_subscribed to false. The Modbus/TCP converter needs fetchDataFromOtherTables() to run before
 * any row, because it collects from the configuration database the chamber types that have
 * protocol 3. Each row, whether setValues() fills it or setOwnValues() overrides it, is then
 * tested by movesToModbusTcp(). A row that qualifies gets protocol_id 3 and converter_id -1.
 */
#include "ChamberConverters.h"

#include "Base/Connection/DatabaseConnection/Access/ResultRow.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"

using quorin::base::connection::databaseconnection::SqlQuery;

namespace {

const QStringList& chamberColumns()
{
    // Built once; its order fixes the target positions that targetPosition() returns.
    static const QStringList columns = {
        "id", "chamber_type_id", "chamber_type_additional_info_id", "serial_no", "is_archived", "is_subscribed",
        "is_active", "chamber_name", "ip_v4_address", "ip_v6_address", "mac_address", "modbus_address", "com_port",
        "parity", "baud_rate", "data_bits", "stop_bits", "protocol_id", "converter_id",
    };
    return columns;
}

constexpr int modbusTcpProtocolId = 3;
// Stands both for no converter in an old row and for what a moved chamber stores.
constexpr int noConverterId = -1;

} // namespace

// The initializers run in declaration order after the base has taken the old columns, so each
// watch handle resolves against them; both target names must be in chamberColumns().
ChamberModbusTcpFromVersion10::ChamberModbusTcpFromVersion10(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns, chamberColumns()),
      chamberTypeId_(watchSourceColumn(QStringLiteral("chamber_type_id"))),
      protocolId_(watchSourceColumn(QStringLiteral("protocol_id"))),
      converterId_(watchSourceColumn(QStringLiteral("converter_id"))),
      protocolIdTarget_(targetPosition(QStringLiteral("protocol_id"))),
      converterIdTarget_(targetPosition(QStringLiteral("converter_id")))
{
    fixValue(QStringLiteral("is_subscribed"), false);
}

bool ChamberModbusTcpFromVersion10::fetchDataFromOtherTables(quorin::domain::api::ISqlConnection&,
                                                             quorin::domain::api::ISqlConnection& configuration)
{
    // Cleared so that a repeated call does not add the same ids twice.
    chamberTypeIdsWithProtocol_.clear();
    const QList<QList<QVariant>> rows = configuration.fetch(SqlQuery()
                                                                .selectColumn(QStringLiteral("chamber_type_id"))
                                                                .fromTable(QStringLiteral("chamber_type_has_protocol"))
                                                                .whereColumn(QStringLiteral("protocol_id"))
                                                                .equals(modbusTcpProtocolId));
    for (const QList<QVariant>& row : rows) {
        if (!row.isEmpty())
            chamberTypeIdsWithProtocol_.append(row.first());
    }
    // A configuration database without the protocol table simply moves no chamber.
    return true;
}

template <typename Row>
bool ChamberModbusTcpFromVersion10::movesToModbusTcp(const Row& row) const
{
    // An old table lacking any of the three columns moves nothing.
    if (!hasSourceColumn(chamberTypeId_) || !hasSourceColumn(protocolId_) || !hasSourceColumn(converterId_))
        return false;
    const QVariant converterId = sourceValue(converterId_, row);
    // A converter id that is NULL or -1 counts as no converter, and such a row stays. Example:
    // converter_id 7 with a chamber_type_id in the fetched list moves the chamber.
    const bool attachedThroughConverter = !converterId.isNull() && converterId != QVariant(noConverterId);
    return attachedThroughConverter && chamberTypeIdsWithProtocol_.contains(sourceValue(chamberTypeId_, row));
}

void ChamberModbusTcpFromVersion10::setValues(const QList<QVariant>& row)
{
    carryOver(row);
    if (movesToModbusTcp(row)) {
        // Set after carryOver(), so these values replace what the old row carried over.
        bindValues_[protocolIdTarget_] = modbusTcpProtocolId;
        bindValues_[converterIdTarget_] = noConverterId;
    }
}

void ChamberModbusTcpFromVersion10::setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row)
{
    // Both or neither: the move never happens half.
    const bool moves = movesToModbusTcp(row);
    // When the row does not move, the empty optional restores the planned column and undoes an
    // earlier row's move.
    overrideStoredValue(protocolIdTarget_, moves ? std::optional<QVariant>(modbusTcpProtocolId) : std::nullopt);
    overrideStoredValue(converterIdTarget_, moves ? std::optional<QVariant>(noConverterId) : std::nullopt);
}

ChamberConverterFromVersion12::ChamberConverterFromVersion12(const QString& table, const QStringList& columns)
    : CarryOverConverter(table, columns, chamberColumns())
{
    fixValue(QStringLiteral("is_subscribed"), false);
}
