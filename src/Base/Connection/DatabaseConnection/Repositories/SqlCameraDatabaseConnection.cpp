/*
 * Stores cameras in a single SQL table, one row per camera tied to a recording. A camera's network
 * address is split across an IPv4 and an IPv6 text column, and the unused column is written as
 * NULL, as is an empty USB port. On reading, the IPv4 column is preferred over the IPv6 one. Each
 * operation returns early when no SQL connection has been set. Insertion writes the generated row
 * id back into the camera, and problems are reported through warnings or the error signal.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlCameraDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QHostAddress>

namespace quorin::base::connection::databaseconnection {

// Defines the category declared in the header; its name string is what logging rules filter on.
Q_LOGGING_CATEGORY(SQLCAMERADATABASECONNECTION, "quorin.SqlCameraDatabaseConnection")

using namespace domain::types;
using Names = SchemaNames;

namespace {

QString cameraColumn(CameraProperty property)
{
    return Names::lookupCameraColumnName(property);
}

// A null QVariant of string type: it binds as SQL NULL while still carrying a text type.
const QVariant nullText(QVariant::String);

} // namespace

SqlCameraDatabaseConnection::SqlCameraDatabaseConnection(QObject* parent) : QObject(parent) {}

bool SqlCameraDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection)
{
    connection_ = connection;
    return areDependenciesSet();
}

bool SqlCameraDatabaseConnection::areDependenciesSet() const
{
    return connection_ != nullptr;
}

bool SqlCameraDatabaseConnection::initialize()
{
    // Only the camera table is checked, with MissingTable::SILENT, where the chamber repository
    // passes REPORTED.
    return requireTables(connection_, {Names::lookupCameraTableName()}, MissingTable::SILENT);
}

QList<SqlQuery::ColumnValuePair> SqlCameraDatabaseConnection::createColumnValuePairs(const Camera& camera)
{
    const QHostAddress address = camera.getAddress();
    // Anything that is not IPv4 goes to the IPv6 column, a null address included; its text is then
    // NULL too, so both columns end up NULL.
    const bool isIpV4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    const QVariant addressText = address.isNull() ? nullText : QVariant(address.toString());
    // Recording id 0 is written as an integer-typed NULL, any other id as its unsigned value.
    const quint32 recording = static_cast<quint32>(camera.getRecordingId().getId());
    return {
        {cameraColumn(CameraProperty::IP_V4_ADDRESS), isIpV4 ? addressText : nullText},
        {cameraColumn(CameraProperty::IP_V6_ADDRESS), isIpV4 ? nullText : addressText},
        {cameraColumn(CameraProperty::USB_PORT), camera.getUsbPort().isEmpty() ? nullText : QVariant(camera.getUsbPort())},
        {cameraColumn(CameraProperty::RECORDING_ID), recording == 0 ? QVariant(QVariant::Int) : QVariant(recording)},
        {cameraColumn(CameraProperty::RECORDING_INTERVAL), camera.getRecordingInterval()},
    };
}

QList<Camera> SqlCameraDatabaseConnection::getCameras(const RecordingId& recording)
{
    if (!checkDependencies())
        return {};
    // The order here fixes the indices read below: 0 id, 1 IPv4, 2 IPv6, 3 USB port, 4 recording,
    // 5 interval.
    const QStringList columns{cameraColumn(CameraProperty::ID), cameraColumn(CameraProperty::IP_V4_ADDRESS),
                              cameraColumn(CameraProperty::IP_V6_ADDRESS), cameraColumn(CameraProperty::USB_PORT),
                              cameraColumn(CameraProperty::RECORDING_ID),
                              cameraColumn(CameraProperty::RECORDING_INTERVAL)};
    const SqlQuery query = SqlQuery()
                               .selectColumns(columns)
                               .fromTable(Names::lookupCameraTableName())
                               .whereColumn(cameraColumn(CameraProperty::RECORDING_ID))
                               .equals(static_cast<quint32>(recording.getId()));
    QList<Camera> cameras;
    for (const QList<QVariant>& row : connection_->fetch(query)) {
        // A row of another width is reported and skipped; the remaining cameras are still
        // returned.
        if (row.size() != columns.size()) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        // IPv4 wins when set; a camera with neither address yields an empty string, hence a null
        // QHostAddress.
        const QVariant& address = sqlhelper::isSqlValueValid(row.at(1)) ? row.at(1) : row.at(2);
        // NULL values fall back to id -1, recording 0 and interval -1.
        cameras.append(Camera(CameraId(sqlhelper::readIntSqlValue(row.at(0), -1)),
                              QHostAddress(sqlhelper::readStringSqlValue(address, QString())),
                              sqlhelper::readStringSqlValue(row.at(3), QString()),
                              RecordingId(static_cast<qint32>(sqlhelper::readUIntSqlValue(row.at(4), 0))),
                              sqlhelper::readIntSqlValue(row.at(5), -1)));
    }
    return cameras;
}

bool SqlCameraDatabaseConnection::addCamera(Camera& camera)
{
    if (!checkDependencies())
        return false;
    const domain::api::ISqlConnection::ExecuteResult result = connection_->execute(
        SqlQuery().insertTableColumnValuePairs(Names::lookupCameraTableName(), createColumnValuePairs(camera)));
    // On failure the warning names the address, or the USB port for a camera without one; no error
    // signal is emitted and the camera keeps its id.
    if (!result.success) {
        const QHostAddress address = camera.getAddress();
        qCWarning(SQLCAMERADATABASECONNECTION) << "Failed to add camera"
                                               << (address.isNull() ? camera.getUsbPort() : address.toString());
        return false;
    }
    // The generated row id becomes the camera's id, which updateCamera and deleteCamera later
    // select by.
    camera.setId(CameraId(static_cast<int>(result.lastInsertId)));
    return true;
}

bool SqlCameraDatabaseConnection::updateCamera(const Camera& camera)
{
    if (!checkDependencies())
        return false;
    // The row is selected by the camera's id, so the id given back by addCamera must be set on the
    // object.
    return executeChangingRows(*connection_, SqlQuery()
                                                 .updateTable(Names::lookupCameraTableName())
                                                 .setColumnValuePairs(createColumnValuePairs(camera))
                                                 .whereColumn(cameraColumn(CameraProperty::ID))
                                                 .equals(static_cast<int>(camera.getId())));
}

bool SqlCameraDatabaseConnection::deleteCamera(const CameraId& id)
{
    if (!checkDependencies())
        return false;
    // Only the statement's success counts; no row count is checked, so an id with no row still
    // deletes successfully.
    return connection_
        ->execute(SqlQuery()
                      .deleteFromTable(Names::lookupCameraTableName())
                      .whereColumn(cameraColumn(CameraProperty::ID))
                      .equals(static_cast<int>(id)))
        .success;
}

} // namespace quorin::base::connection::databaseconnection
