#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IRoomDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Types/PropertyEnumerations.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPair>

namespace quorin::base::connection::databaseconnection {

Q_DECLARE_LOGGING_CATEGORY(SQLROOMDATABASECONNECTION)

// Rooms of the site plan (table room) and the places of the chambers in them
// (table room_chamber_position, one row per placed chamber).
class SqlRoomDatabaseConnection : public QObject,
                                  public domain::api::IRoomDatabaseConnection,
                                  public domain::api::IInitializing,
                                  public RepositorySupport<SqlRoomDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IRoomDatabaseConnection quorin::domain::api::IInitializing)

public:
    using PropertyValuePair = QPair<domain::types::RoomProperty, QVariant>;

    explicit SqlRoomDatabaseConnection(QObject* parent = nullptr);

    bool setDependencies(domain::api::ISqlConnection* connection);
    bool areDependenciesSet() const;
    bool initialize() override;

    QList<domain::types::Room> getAllRooms() override;
    QUrl getRoomImagePath(const domain::types::RoomId& id) override;
    bool addRoom(domain::types::Room& room) override;
    bool updateRoom(const domain::types::Room& room) override;
    bool deleteRoom(const domain::types::RoomId& id) override;
    domain::types::RoomPosition getRoomPosition(const domain::types::ChamberId& id) override;
    bool setRoomPosition(const domain::types::ChamberId& id, const domain::types::RoomPosition& position) override;
    QList<domain::types::ChamberId> getChambersInRoom(const domain::types::RoomId& id) override;

    static QList<PropertyValuePair> createPropertyValuePairs(const domain::types::Room& room);
    static QPair<QStringList, QList<QVariant>> createColumnValueLists(const domain::types::Room& room);
    static QList<SqlQuery::ColumnValuePair>
    convertPropertyValuePairsToColumnValuePairs(const QList<PropertyValuePair>& pairs);
    static QPair<QStringList, QList<QVariant>>
    splitPropertyValuePairsToColumnValueLists(const QList<PropertyValuePair>& pairs);

    // The stored image path is a local file name; it is never parsed as a URL, so that drive
    // letters, "#" and UNC names survive.
    static QVariant imagePathOf(const QUrl& imageUrl);
    static QUrl imageUrlOf(const QVariant& storedPath);

signals:
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    // True, with the refusal logged and reported, when the room's scale cannot be stored as given.
    bool refuseUnstorableScale(const domain::types::Room& room);

    domain::api::ISqlConnection* sql_ = nullptr;
};

} // namespace quorin::base::connection::databaseconnection
