#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordingSignalsAndColumnNamesCache.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordingTimeline.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetConversion.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetRows.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/RecordsetValueChecks.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Base/Connection/DatabaseConnection/Repositories/Recordset/SqlRecordsetDatabaseCache.h"
#include "Domain/Api/IChamberDatabaseConnection.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/IRecordsetDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QThreadPool>

#include <functional>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLRECORDSETDATABASECONNECTION)

// The measured values of recordings (table record_set), the mapping of a recording's signals to
// the value columns (recording_has_signal_column) and the comments on record sets. Whole
// recordings are held compactly in a row cache, so paging, thinning and span reads do not go
// back to the database; large results are converted on a private pool.
class SqlRecordsetDatabaseConnection : public QObject,
                                       public domain::api::IRecordsetDatabaseConnection,
                                       public domain::api::IInitializing,
                                       public RepositorySupport<SqlRecordsetDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IRecordsetDatabaseConnection quorin::domain::api::IInitializing)

public:
    using RecordsetPropertyValuePair = QPair<domain::types::RecordsetProperty, QVariant>;
    using CommentPropertyValuePair = QPair<domain::types::RecordsetCommentProperty, QVariant>;

    static constexpr int rowCacheCapacity = 800000;
    static constexpr int maxPoolThreads = 10;
    static constexpr int maxBoundValues = 999;

    // `rowCapacity` bounds the rows the row cache holds in all.
    explicit SqlRecordsetDatabaseConnection(QObject* parent = nullptr, int rowCapacity = rowCacheCapacity);
    ~SqlRecordsetDatabaseConnection() override;

    bool setDependencies(domain::api::ISqlConnection* connection,
                         domain::api::IConfigurationDatabaseConnection* configuration,
                         domain::api::IChamberDatabaseConnection* chamber);
    bool areDependenciesSet() const;
    bool initialize() override;

    bool addRecordset(domain::types::Recordset& recordset) override;
    bool addRecordsetComment(const domain::types::RecordsetComment& comment) override;
    bool deleteRecordsetComment(const domain::types::RecordsetId& id) override;
    domain::types::Recordset getRecordset(const domain::types::RecordsetId& id) override;
    QList<domain::types::Recordset> getLatestNRecordsets(const domain::types::RecordingId& id, int n,
                                                         const QDateTime& before) override;
    QList<domain::types::Recordset> getNRecordsets(const domain::types::RecordingId& id, int n,
                                                   const domain::types::RecordsetId& before) override;
    QList<domain::types::Recordset> getRecordsets(const domain::types::RecordingId& id,
                                                  const domain::types::TimeSpan& span, long long maxCount) override;
    QList<domain::types::Recordset> getRecordsets(const domain::types::RecordingId& id, long long start,
                                                  long long count, long long maxCount) override;
    QList<domain::types::Recordset> getRecordsetsWithImagePath(const domain::types::RecordingId& id,
                                                               const domain::types::TimeSpan& span,
                                                               long long maxCount) override;
    domain::types::RecordsetComment getRecordsetComment(const domain::types::RecordsetId& id) override;
    bool deleteRecordset(const domain::types::RecordsetId& id) override;
    bool deleteAllRecordsets(const domain::types::RecordingId& id) override;
    bool matchSignalRecordsetColumn(const domain::types::RecordingId& id,
                                    const QList<domain::types::SignalId>& signalIds) override;
    QMap<int, domain::types::ChamberSignal> getRecordingSignals(const domain::types::RecordingId& id) override;
    bool addRecordsToQuery(QList<domain::types::Recordset>& recordsets) override;
    long long getRecordsetLenght(const domain::types::RecordingId& id) override;
    QMap<domain::types::RecordingId, QMap<int, domain::types::ChamberSignal>> getAllRecordingSignals() override;
    void forgetRecording(const domain::types::RecordingId& id) override;

    // The recording's signal mapping (cached); empty when it has none.
    RecordingSignalColumns getRecordingSignalsAndColumnNames(const domain::types::RecordingId& id);
    bool setProperty(const domain::types::RecordsetId& id, domain::types::RecordsetProperty property,
                     const QVariant& value);
    // The read column list: the record-set columns, the comment columns, then `valueColumns`.
    static QStringList prepareColumnNames(const QStringList& valueColumns);

    // At most this many workers convert (1 to 10); for measuring what the pool gains.
    void setConversionThreadCount(int threads);
    int conversionThreadCount() const { return pool_.maxThreadCount(); }
    // How many threads converted the rows of the last read (1 when it was small).
    int lastConversionThreadsUsed() const { return lastConversionThreads_.size(); }
    // The threads that converted the rows of the last read, as RecordsetConversion::threadNumber()
    // gives them: the pool's workers for a large read, else the calling thread.
    QSet<int> lastConversionThreads() const { return lastConversionThreads_; }

    // How many rows the row cache holds now, for callers that watch its size.
    int cachedRowCount() const { return rowCache_.totalRows(); }

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    RecordingSignalColumns readRecordingSignalColumns(const domain::types::RecordingId& id);
    SqlQuery selectRecordsets(const RecordingSignalColumns& mapping) const;
    // Reads the rows of a select built by selectRecordsets; null when the read failed.
    QSharedPointer<RecordsetRows> readRows(const SqlQuery& query, const RecordingSignalColumns& mapping,
                                           const domain::types::RecordingId& id);
    // The whole recording in record-time order, from the cache or read (and cached if it fits).
    QSharedPointer<RecordsetRows> recordingRows(const domain::types::RecordingId& id,
                                                const RecordingSignalColumns& mapping);
    RecordsetConversion conversionFor(const domain::types::RecordingId& id, const RecordingSignalColumns& mapping);
    QList<domain::types::Recordset> convert(const domain::types::RecordingId& id,
                                            const RecordingSignalColumns& mapping, const RecordsetRows& rows,
                                            const QVector<int>& indices);
    QList<domain::types::Recordset> readSpan(const domain::types::RecordingId& id,
                                             const RecordingSignalColumns& mapping, const RecordsetRows& rows,
                                             const domain::types::TimeSpan& span, long long maxCount);
    QList<domain::types::Recordset> readPage(const domain::types::RecordingId& id,
                                             const RecordingSignalColumns& mapping, long long start,
                                             long long count);
    QList<domain::types::Recordset> readAndConvert(const SqlQuery& query, const domain::types::RecordingId& id,
                                                   const RecordingSignalColumns& mapping);
    // A thinned read of a recording that is not held, done in the database: the ids and times of
    // its rows choose the rows, `pick` (given the rows in time order) says which, and only those
    // are read. False when the rows picked are most of the recording: then the whole recording
    // is read and held instead.
    bool readPickedRows(const domain::types::RecordingId& id, const RecordingSignalColumns& mapping,
                        const std::function<QVector<int>(const RecordingTimeline&)>& pick,
                        QList<domain::types::Recordset>& result);
    domain::types::RecordingId recordingOf(const domain::types::RecordsetId& id);
    // The write columns and values of a record set through its recording's mapping; false when a
    // value's signal is not mapped for the recording or appears twice.
    bool createColumnValueLists(const domain::types::Recordset& recordset, const RecordingSignalColumns& mapping,
                                QStringList& columns, QList<QVariant>& values) const;
    static constexpr int fixedWriteColumnCount = 6;
    // The value columns of a record set's pairs, in the pairs' order, and what each stores (NaN
    // for NULL) appended to `stored`; false when a pair's signal is not mapped for the recording
    // or appears twice, or when a value cannot be stored in its signal's unit (reported as an
    // error).
    bool checkValues(const domain::types::Recordset& recordset, const recordsetvaluechecks::ValueTargets& targets,
                     QVector<int>& columnNumbers, QVector<double>& stored) const;
    static QStringList writeColumnNames(const QVector<int>& columnNumbers);
    // Writes the record set's fixed values, then its checked values, in write-column order into
    // values[first ...].
    static void writeValues(const domain::types::Recordset& recordset, const double* stored,
                            QList<QVariant>& values, int first);

    // The checked values of every record set of a bulk insert; record set i starts at start[i].
    struct CheckedValues
    {
        QVector<double> stored;
        QVector<int> start;
    };
    // Consecutive record sets of a bulk insert with the same recording and columns.
    struct BulkInsertRows
    {
        int recordingId;
        QVector<int> columnNumbers;
        int first;
        int end;
    };
    // Rows of a bulk insert whose bound values are made only when the connection binds them, into
    // a buffer that all statements of the insert share: the connection binds and runs one
    // statement before it asks the next for its values, so the insert holds the variants of one
    // statement at a time (and the checked values as plain numbers).
    class BulkInsertStatement : public domain::api::ISqlQuery
    {
    public:
        BulkInsertStatement(const QString& text, const QList<domain::types::Recordset>& recordsets, int first,
                            int count, const QSharedPointer<const CheckedValues>& checked,
                            const QSharedPointer<QList<QVariant>>& buffer);
        const QString& getPreparedQueryString() const override { return text_; }
        const QList<QVariant>& getBindValues() const override;

    private:
        QString text_;
        const QList<domain::types::Recordset>& recordsets_;
        int first_;
        int count_;
        QSharedPointer<const CheckedValues> checked_;
        QSharedPointer<QList<QVariant>> buffer_;
    };

    // The row as a read would deliver it, for appending a new record set to a held recording.
    static QList<QVariant> readLayoutRow(const domain::types::Recordset& recordset,
                                         const RecordingSignalColumns& mapping, const QStringList& columns,
                                         const QList<QVariant>& values);
    void dropRows(int recordingId);

    domain::api::ISqlConnection* sql_ = nullptr;
    domain::api::IConfigurationDatabaseConnection* configuration_ = nullptr;
    domain::api::IChamberDatabaseConnection* chamber_ = nullptr;
    SqlRecordsetDatabaseCache rowCache_;
    RecordingSignalsAndColumnNamesCache signalCache_;
    // Recordings found too large for the row cache: their pages are read with bounded queries.
    QSet<int> oversizedRecordings_;
    QThreadPool pool_;
    QSet<int> lastConversionThreads_;
};

} // namespace quorin::base::connection::databaseconnection
