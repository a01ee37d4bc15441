#pragma once

// One statement of the "QSQLCIPHER" driver: positional binding and stepping. A forward-only
// result streams its rows and holds one at a time; any other keeps the rows it has read, so
// that it can go back to them.

#include <QMetaType>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

// handle() carries the compiled statement as a QVariant of type "sqlite3_stmt*".
Q_DECLARE_OPAQUE_POINTER(sqlite3_stmt*)
Q_DECLARE_METATYPE(sqlite3_stmt*)

namespace quorin::base::connection::sqlcipherdriver {

class SqlCipherDriver;

// Binds one value to parameter `index` (from 1) as the driver stores it; SQLITE_MISMATCH for a
// value without a text form. Shared by the driver's statements and its row insert.
int bindVariant(sqlite3_stmt* statement, int index, const QVariant& value);

class SqlCipherResult : public QSqlResult
{
public:
    explicit SqlCipherResult(const SqlCipherDriver* driver);
    ~SqlCipherResult() override;

    QVariant handle() const override;

protected:
    bool prepare(const QString& query) override;
    bool exec() override;
    bool reset(const QString& query) override;
    void bindValue(int index, const QVariant& value, QSql::ParamType type) override;

    QVariant data(int column) override;
    bool isNull(int column) override;
    bool fetch(int row) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchPrevious() override;
    bool fetchLast() override;

    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;

    void setActive(bool active) override;
    void setAt(int index) override;
    void detachFromResultSet() override;

private:
    friend class SqlCipherDriver;

    enum class Cursor
    {
        IDLE,               // not stepping: never run, finished or failed; the statement is reset
        FIRST_ROW_WAITING,  // exec() stepped onto the first row, the caller has not fetched it yet
        ON_ROW,             // the statement stands on row at()
        ON_BUFFERED_ROW     // fetchLast() ran the statement out and kept the last row in lastRow_
    };

    bool bindValues();
    bool stepToNextRow();
    bool refuseBackwardMove();
    bool fetchKept(int row);
    bool fetchLastKept();
    void keepCurrentRow();
    void forgetRows();
    void startInsertTracking();
    void endInsertTracking();
    void completeStatement();
    void failStatement(int code, const QString& text, QSqlError::ErrorType type);
    void finishStatement();
    void stopStepping();
    void releaseStatement();
    void onConnectionClosed();
    void onDriverDestroyed();
    void bufferCurrentRow();
    QVariant columnValue(int column) const;
    QVariant integerValue(qint64 value) const;
    QVariant floatValue(double value) const;

    const SqlCipherDriver* driver_;
    sqlite3_stmt* statement_ = nullptr;
    QString sql_;
    bool prepared_ = false;
    Cursor cursor_ = Cursor::IDLE;
    int columnCount_ = 0;
    QVector<QVariant> lastRow_;
    bool keepsRows_ = false;
    QVector<QVariant> keptRows_;  // row after row, columnCount_ values each
    int keptRowCount_ = 0;
    QVector<int> firstRowTypes_;  // SQLite's storage class of each column in the first row; 0 for none
    qint64 totalChangesBefore_ = 0;
    bool tracksInsert_ = false;
    qint64 rowIdBefore_ = 0;
    int rowsAffected_ = -1;
    QVariant lastInsertId_;
    mutable QSqlRecord record_;
    mutable bool recordBuilt_ = false;
};

}  // namespace quorin::base::connection::sqlcipherdriver
