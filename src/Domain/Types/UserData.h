/*
 * Declares the user account value: identity and names, password hash, salt and its lifetime,
 * lock-out counters, a ban flag, the user level, shared preferences and security question answers.
 * Every field has a getter and a setter. A default object has user id 0, BASIC level and no
 * preferences. Copies share one preferences object through QSharedPointer, so a change made
 * through getPreferences() on one copy shows in all of them.
 */
#pragma once

#include "Domain/Types/Enumerations.h"
#include "Domain/Types/SecurityQuestionAnswer.h"
#include "Domain/Types/UserId.h"
#include "Domain/Types/UserPreferences.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace quorin::domain::types {

// A user account with its credentials, lock-out counters, level and preferences.
class UserData
{
    // Gives the class a static tr() with the context UserData, the same context the level names
    // are marked under.
    Q_DECLARE_TR_FUNCTIONS(UserData)

public:
    UserData() = default;
    // Preferences are taken as a shared pointer, so the caller and this object then share one
    // UserPreferences rather than each holding a copy.
    UserData(const UserId& id, const QString& loginName, const QString& mailAddress, const QString& firstName,
             const QString& lastName, const QByteArray& passwordHash, const QByteArray& passwordSalt,
             const QDateTime& passwordCreationTime, const QDateTime& passwordExpirationTime,
             bool passwordTemporary, int failedLoginCount, int failedSecurityQuestionCount, bool banned,
             UserLevel userLevel, const QSharedPointer<UserPreferences>& preferences);

    UserId getId() const { return id_; }
    QString getLoginName() const { return loginName_; }
    QString getMailAddress() const { return mailAddress_; }
    QString getFirstName() const { return firstName_; }
    QString getLastName() const { return lastName_; }
    QByteArray getPasswordHash() const { return passwordHash_; }
    QByteArray getPasswordSalt() const { return passwordSalt_; }
    QDateTime getPasswordCreationTime() const { return passwordCreationTime_; }
    QDateTime getPasswordExpirationTime() const { return passwordExpirationTime_; }
    bool isPasswordTemporary() const { return passwordTemporary_; }
    // The failure counters and the ban flag only store what is set; nothing in this class
    // increments or checks them.
    int getFailedLoginCount() const { return failedLoginCount_; }
    int getFailedSecurityQuestionCount() const { return failedSecurityQuestionCount_; }
    bool isBanned() const { return banned_; }
    UserLevel getUserLevel() const { return userLevel_; }
    // Returns the shared pointer itself, which is null for a default-built user, so check it
    // before dereferencing.
    QSharedPointer<UserPreferences> getPreferences() const { return preferences_; }
    QList<SecurityQuestionAnswer> getSecurityQuestionAnswers() const { return securityQuestionAnswers_; }

    void setId(const UserId& id) { id_ = id; }
    void setLoginName(const QString& loginName) { loginName_ = loginName; }
    void setMailAddress(const QString& mailAddress) { mailAddress_ = mailAddress; }
    void setFirstName(const QString& firstName) { firstName_ = firstName; }
    void setLastName(const QString& lastName) { lastName_ = lastName; }
    void setPasswordHash(const QByteArray& hash) { passwordHash_ = hash; }
    void setPasswordSalt(const QByteArray& salt) { passwordSalt_ = salt; }
    void setPasswordCreationTime(const QDateTime& time) { passwordCreationTime_ = time; }
    void setPasswordExpirationTime(const QDateTime& time) { passwordExpirationTime_ = time; }
    void setPasswordTemporary(bool temporary) { passwordTemporary_ = temporary; }
    void setFailedLoginCount(int count) { failedLoginCount_ = count; }
    void setFailedSecurityQuestionCount(int count) { failedSecurityQuestionCount_ = count; }
    void setBanned(bool banned) { banned_ = banned; }
    void setUserLevel(UserLevel userLevel) { userLevel_ = userLevel; }
    void setPreferences(const QSharedPointer<UserPreferences>& preferences) { preferences_ = preferences; }
    void setSecurityQuestionAnswers(const QList<SecurityQuestionAnswer>& answers) { securityQuestionAnswers_ = answers; }

    // Translates the level name into the language installed at call time; a level absent from
    // USER_LEVEL_NAMES gives an empty string.
    QString getUserLevelName() const;

    // Compares every field, including hash, salt, counters and security answers, and compares
    // preferences by content rather than by pointer.
    friend bool operator==(const UserData& lhs, const UserData& rhs);
    friend bool operator!=(const UserData& lhs, const UserData& rhs) { return !(lhs == rhs); }

    // The untranslated name of each level; getUserLevelName() translates at the time of asking,
    // since this table is built before any translation is installed.
    static const QMap<UserLevel, QString> USER_LEVEL_NAMES;

private:
    UserId id_;
    QString loginName_;
    QString mailAddress_;
    QString firstName_;
    QString lastName_;
    QByteArray passwordHash_;
    QByteArray passwordSalt_;
    // Both password times are invalid QDateTimes on a default object.
    QDateTime passwordCreationTime_;
    QDateTime passwordExpirationTime_;
    // By default the password is not temporary, there are no failed attempts and the account is
    // not banned.
    bool passwordTemporary_ = false;
    int failedLoginCount_ = 0;
    int failedSecurityQuestionCount_ = 0;
    bool banned_ = false;
    UserLevel userLevel_ = UserLevel::BASIC;
    QSharedPointer<UserPreferences> preferences_;
    QList<SecurityQuestionAnswer> securityQuestionAnswers_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::UserData)
