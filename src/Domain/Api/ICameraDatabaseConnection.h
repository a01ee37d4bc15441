#pragma once

#include "Domain/Types/Camera.h"
#include "Domain/Types/CameraId.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/RecordingId.h"

#include <QList>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of cameras that take pictures during a recording.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class ICameraDatabaseConnection
{
public:
    virtual ~ICameraDatabaseConnection() = default;

    virtual QList<types::Camera> getCameras(const types::RecordingId& recording) = 0;
    virtual bool addCamera(types::Camera& camera) = 0;
    virtual bool updateCamera(const types::Camera& camera) = 0;
    virtual bool deleteCamera(const types::CameraId& id) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::ICameraDatabaseConnection, "domain::api::ICameraDatabaseConnection")
