#pragma once

// The "QSQLCIPHER" driver as Qt's own SQL tests meet it: every file it opens is keyed, so the
// tests run on encrypted files although they never say "PRAGMA key" themselves. Only these
// tests key files this way: a program keys its own with its own passphrase.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriver.h"

namespace quorin::tests::qtsqlsuite {

class KeyedSqlCipherDriver : public base::connection::sqlcipherdriver::SqlCipherDriver
{
    Q_OBJECT

public:
    explicit KeyedSqlCipherDriver(QObject* parent = nullptr);

    bool open(const QString& databaseName,
              const QString& user,
              const QString& password,
              const QString& host,
              int port,
              const QString& connectOptions) override;
};

}  // namespace quorin::tests::qtsqlsuite
