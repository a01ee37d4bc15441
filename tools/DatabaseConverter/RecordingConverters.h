#pragma once

#include "CarryOverConverter.h"

#include <QHash>

// Recordings of every old version: the record-set count is recomputed from the record sets the
// old database really holds.
class RecordingV4 : public CarryOverConverter
{
public:
    RecordingV4(const QString& table, const QStringList& columns);
    void setValues(const QList<QVariant>& row) override;
    bool fetchDataFromOtherTables(quorin::domain::api::ISqlConnection& source,
                                  quorin::domain::api::ISqlConnection& configuration) override;
    const QVector<int>& storedValueColumns() override;
    void setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row) override;

private:
    qint32 recordsetCount(const QVariant& recordingId) const;

    QHash<qint64, qint32> recordsetCountByRecording_;
    int recordingId_;
    int startAllowed_;
    int numberOfRecordsetsTarget_;
    int startAllowedTarget_;
};

// Record sets up to version 2: numbered per recording from 0, in the order the rows arrive.
class RecordsetConverterFromVersion2 : public CarryOverConverter
{
public:
    RecordsetConverterFromVersion2(const QString& table, const QStringList& columns);
    void setValues(const QList<QVariant>& row) override;
    const QVector<int>& storedValueColumns() override;
    void setOwnValues(const quorin::base::connection::databaseconnection::ResultRow& row) override;
    QStringList selectExpressions() override;
    RowFunction rowFunction() override;
    void keepState() override;
    void restoreKeptState() override;

private:
    void numberRecordset(const QVariant& recordingId);

    QHash<qint64, qint32> nextRecordsetIdByRecording_;
    QHash<qint64, qint32> keptNextRecordsetIds_;
    int recordingId_;
    int recordsetIdTarget_;
};

// Record sets of versions 3 to 5 only lack the chamber mode.
class RecordsetConverterFromVersion3 : public CarryOverConverter
{
public:
    RecordsetConverterFromVersion3(const QString& table, const QStringList& columns);
    QStringList selectExpressions() override;
};
