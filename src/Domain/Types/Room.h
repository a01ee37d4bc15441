/*
 * Room holds a room's id and name together with the URL and scale of its plan image, and compares
 * rooms by all four values.
 */
#pragma once

#include "Domain/Types/RoomId.h"

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace quorin::domain::types {

// A laboratory room with the plan its chambers are placed on.
class Room
{
public:
    Room() = default;
    Room(const RoomId& id, const QString& name, const QUrl& imageUrl, float imageScale)
        : id_(id), name_(name), imageUrl_(imageUrl), imageScale_(imageScale) {}

    RoomId getId() const { return id_; }
    QString getName() const { return name_; }
    QUrl getImageUrl() const { return imageUrl_; }
    float getImageScale() const { return imageScale_; }
    void setId(const RoomId& id) { id_ = id; }
    void setName(const QString& name) { name_ = name; }
    void setImageUrl(const QUrl& imageUrl) { imageUrl_ = imageUrl; }
    void setImageScale(float imageScale) { imageScale_ = imageScale; }

    // The scale is compared exactly as a float, so 1.0f and a computed 0.99999994f make two rooms
    // unequal.
    friend bool operator==(const Room& lhs, const Room& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.name_ == rhs.name_ && lhs.imageUrl_ == rhs.imageUrl_
            && lhs.imageScale_ == rhs.imageScale_;
    }
    friend bool operator!=(const Room& lhs, const Room& rhs) { return !(lhs == rhs); }

private:
    RoomId id_;
    QString name_;
    QUrl imageUrl_;
    // Defaults to 1.0f, the neutral factor.
    float imageScale_ = 1.0f;
};

} // namespace quorin::domain::types

// Lets a Room be held in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::Room)
