#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/ICameraDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"

#include <QLoggingCategory>
#include <QObject>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLCAMERADATABASECONNECTION)

// The cameras that take pictures during a recording, table camera: a network address or a USB port.
class SqlCameraDatabaseConnection : public QObject,
                                    public domain::api::ICameraDatabaseConnection,
                                    public domain::api::IInitializing,
                                    public RepositorySupport<SqlCameraDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::ICameraDatabaseConnection quorin::domain::api::IInitializing)

public:
    explicit SqlCameraDatabaseConnection(QObject* parent);

    bool setDependencies(domain::api::ISqlConnection* connection);
    bool areDependenciesSet() const;
    bool initialize() override;

    QList<domain::types::Camera> getCameras(const domain::types::RecordingId& recording) override;
    bool addCamera(domain::types::Camera& camera) override;
    bool updateCamera(const domain::types::Camera& camera) override;
    bool deleteCamera(const domain::types::CameraId& id) override;

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    // Both address columns and the port, the unused ones NULL, so that a camera can change the
    // kind of its address.
    static QList<SqlQuery::ColumnValuePair> createColumnValuePairs(const domain::types::Camera& camera);

    domain::api::ISqlConnection* connection_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
