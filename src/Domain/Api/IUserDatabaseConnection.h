/*
 * Declares the abstract contract for reading and writing users, their preferences, their security
 * question answers, their visible chamber signals and their recording configuration. Reads are
 * const and return values, lists or shared pointers. Writes either return a bool or return
 * nothing. Q_DECLARE_INTERFACE at the end gives the contract an id string so that qobject_cast can
 * reach it from a QObject that implements it.
 */
#pragma once

#include "Domain/Types/ChamberId.h"
#include "Domain/Types/ChamberSignal.h"
#include "Domain/Types/DatabaseConnectionError.h"
#include "Domain/Types/PropertyEnumerations.h"
#include "Domain/Types/SecurityQuestionAnswer.h"
#include "Domain/Types/SignalId.h"
#include "Domain/Types/UserData.h"
#include "Domain/Types/UserId.h"
#include "Domain/Types/UserPreferences.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>

namespace quorin::domain::api {

// The database area of users, their preferences, security answers and visible signals.
// Its repository implements it, and DatabaseConnection forwards each operation to that repository.
// The last virtual operation is always the error signal, which the implementing QObject declares
// in its signals section (moc writes it).
class IUserDatabaseConnection
{
public:
    // Virtual, so an implementation can be destroyed through a pointer to this interface.
    virtual ~IUserDatabaseConnection() = default;

    virtual QList<QSharedPointer<types::UserData>> getAllUserData() const = 0;
    virtual QSharedPointer<types::UserData> getUserData(const types::UserId& id) const = 0;
    virtual QSharedPointer<types::UserData> getUserDataByName(const QString& loginName) const = 0;
    virtual QList<types::SecurityQuestionAnswer> getUserSecurityQuestionAnswers(const types::UserId& id) const = 0;
    virtual QSharedPointer<types::UserPreferences> getUserPreferences(const types::UserId& id) const = 0;
    virtual QStringList getAllUserNames() const = 0;
    virtual QString getUserName(const types::UserId& id) const = 0;
    // Visibility is kept per pair of user and chamber. The setter below takes a whole list of
    // signal ids for that pair, while showChamberSignal and hideChamberSignal change one signal at
    // a time.
    virtual QList<types::ChamberSignal> getVisibleChamberSignals(const types::UserId& user,
                                                                const types::ChamberId& chamber) const = 0;
    virtual bool setVisibleChamberSignals(const QList<types::SignalId>& signalIds, const types::UserId& user,
                                          const types::ChamberId& chamber) = 0;
    // Returns one property chosen by enumeration as an untyped QVariant; the caller converts it to
    // the type it expects.
    virtual QVariant getUserPropertyValue(const types::UserId& id, types::UserProperty property) const = 0;
    virtual QVariant getUserPreferencesPropertyValue(const types::UserId& id,
                                                     types::UserPreferencesProperty property) const = 0;
    // Takes the user by non-const reference, so an implementation may write values back into the
    // caller's object.
    virtual bool addUser(types::UserData& user) = 0;
    virtual bool setUserSecurityQuestionAnswers(const types::UserId& id,
                                                const QList<types::SecurityQuestionAnswer>& answers) = 0;
    // The writes without a result report a failure through the error signal.
    virtual void addUserPreferences(const types::UserId& id, const types::UserPreferences& preferences) = 0;
    virtual void updateUser(const types::UserData& user) = 0;
    virtual void updateUserPreferences(const types::UserId& id, const types::UserPreferences& preferences) = 0;
    // The write counterpart of getUserPropertyValue, using the same enumeration and QVariant
    // value.
    virtual void setUserPropertyValue(const types::UserId& id, types::UserProperty property,
                                      const QVariant& value) = 0;
    virtual bool deleteUser(const types::UserId& id) = 0;
    virtual void showChamberSignal(const types::UserId& user, const types::ChamberId& chamber,
                                   const types::SignalId& signal) = 0;
    virtual void hideChamberSignal(const types::UserId& user, const types::ChamberId& chamber,
                                   const types::SignalId& signal) = 0;
    // Non-const, unlike the other getters, so it cannot be called through a const reference to
    // this interface.
    virtual QMap<int, QString> getUserRecordingConfig(const types::UserId& user) = 0;
    virtual bool setUserRecordingConfig(const types::UserId& user, int recordingId, QString config) = 0;

    // signal
    virtual void error(quorin::domain::types::DatabaseConnectionError error) const = 0;
};

} // namespace quorin::domain::api

// qobject_cast compares this id string, so an implementing class built with a different string
// cannot be cast to this interface.
Q_DECLARE_INTERFACE(quorin::domain::api::IUserDatabaseConnection, "domain::api::IUserDatabaseConnection")
