/*
 * Holds one camera's settings as a copyable value: its id, network address, USB port, the
 * recording it belongs to and the interval between pictures. Every field has a setter. Equality
 * compares all fields, so any changed setting marks a camera as different.
 */
#pragma once

#include "Domain/Types/CameraId.h"
#include "Domain/Types/RecordingId.h"

#include <QHostAddress>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// A camera that takes pictures for a recording, reached over the network or USB.
class Camera
{
public:
    // Leaves the address as a null QHostAddress and the interval at 0.
    Camera() = default;
    Camera(const CameraId& id, const QHostAddress& address, const QString& usbPort, const RecordingId& recordingId,
           int recordingInterval)
        : id_(id), address_(address), usbPort_(usbPort), recordingId_(recordingId),
          recordingInterval_(recordingInterval) {}

    CameraId getId() const { return id_; }
    QHostAddress getAddress() const { return address_; }
    QString getUsbPort() const { return usbPort_; }
    RecordingId getRecordingId() const { return recordingId_; }
    int getRecordingInterval() const { return recordingInterval_; }

    void setId(const CameraId& id) { id_ = id; }
    void setAddress(const QHostAddress& address) { address_ = address; }
    void setUsbPort(const QString& usbPort) { usbPort_ = usbPort; }
    void setRecordingId(const RecordingId& recordingId) { recordingId_ = recordingId; }
    void setRecordingInterval(int interval) { recordingInterval_ = interval; }

    // Compares every field. Changing only the interval, for example from 10 to 20, makes two
    // cameras unequal.
    friend bool operator==(const Camera& lhs, const Camera& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.address_ == rhs.address_ && lhs.usbPort_ == rhs.usbPort_
            && lhs.recordingId_ == rhs.recordingId_ && lhs.recordingInterval_ == rhs.recordingInterval_;
    }
    friend bool operator!=(const Camera& lhs, const Camera& rhs) { return !(lhs == rhs); }

private:
    CameraId id_;
    // The default QHostAddress is the null address; setAddress with a default one clears the
    // address again.
    QHostAddress address_;
    QString usbPort_;
    RecordingId recordingId_;
    int recordingInterval_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::Camera)
