#pragma once

#include "CarryOverConverter.h"

// Chambers up to version 10: chambers of a type that speaks Modbus/TCP (protocol 3) and that were
// attached through a converter are switched to a direct Modbus/TCP connection.
class ChamberModbusTcpFromVersion10 : public CarryOverConverter
{
public:
    ChamberModbusTcpFromVersion10(const QString& table, const QStringList& columns);
    void setValues(const QList<QVariant>& row) override;
    bool fetchDataFromOtherTables(quorin::domain::api::ISqlConnection& source,
                                  quorin::domain::api::ISqlConnection& configuration) override;
    void setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row) override;

private:
    template <typename Row>
    bool movesToModbusTcp(const Row& row) const;

    QList<QVariant> chamberTypeIdsWithProtocol_;
    int chamberTypeId_;
    int protocolId_;
    int converterId_;
    int protocolIdTarget_;
    int converterIdTarget_;
};

// Chambers of versions 11 and 12 only lack the subscription flag.
class ChamberConverterFromVersion12 : public CarryOverConverter
{
public:
    ChamberConverterFromVersion12(const QString& table, const QStringList& columns);
};
