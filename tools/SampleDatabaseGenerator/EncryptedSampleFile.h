#pragma once

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(ENCRYPTEDSAMPLEFILE)

// A new SQLCipher file written in one transaction. Failures are logged and answered with false.
class EncryptedSampleFile
{
public:
    // Fills `row` with the values of row `index`, one per column, in column order.
    using RowSource = std::function<void(int index, QVariantList& row)>;

    explicit EncryptedSampleFile(const QString& connectionName);
    ~EncryptedSampleFile();
    EncryptedSampleFile(const EncryptedSampleFile&) = delete;
    EncryptedSampleFile& operator=(const EncryptedSampleFile&) = delete;

    // Replaces any file at `path`. With `sqlcipher3Format` the file gets the page layout and key
    // derivation of SQLCipher 3.
    bool create(const QString& path, bool sqlcipher3Format);
    bool execute(const QString& statement);
    // One prepared statement serves all rows.
    bool insertRows(const QString& table, const QStringList& columns, int rowCount, const RowSource& rowAt);
    bool commit();
    void close();

private:
    bool executeAll(const QStringList& statements);

    const QString connectionName_;
};
