/*
 * Supplies the level-name table, the full constructor, translated level names and equality for
 * user accounts. Level names are stored marked for translation but untranslated, and are turned
 * into the current language only when asked for. Equality compares every field and follows the
 * preferences pointers to their contents.
 */
#include "Domain/Types/UserData.h"

#include <tuple>

namespace quorin::domain::types {

// QT_TRANSLATE_NOOP only marks each literal for the translation tools under the UserData context,
// the same context as the class's tr(). The stored strings stay in the source language.
const QMap<UserLevel, QString> UserData::USER_LEVEL_NAMES = {
    {UserLevel::BASIC, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Basic"))},
    {UserLevel::ADVANCED, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Advanced"))},
    {UserLevel::ADMINISTRATOR, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Administrator"))},
    {UserLevel::SERVICE, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Service"))},
    {UserLevel::LABORATORY, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Laboratory"))},
    {UserLevel::SUPERUSER, QStringLiteral(QT_TRANSLATE_NOOP("UserData", "Superuser"))},
};

// The constructor takes no security question answers; they start empty and are set with
// setSecurityQuestionAnswers.
UserData::UserData(const UserId& id, const QString& loginName, const QString& mailAddress, const QString& firstName,
                   const QString& lastName, const QByteArray& passwordHash, const QByteArray& passwordSalt,
                   const QDateTime& passwordCreationTime, const QDateTime& passwordExpirationTime,
                   bool passwordTemporary, int failedLoginCount, int failedSecurityQuestionCount, bool banned,
                   UserLevel userLevel, const QSharedPointer<UserPreferences>& preferences)
    : id_(id), loginName_(loginName), mailAddress_(mailAddress), firstName_(firstName), lastName_(lastName),
      passwordHash_(passwordHash), passwordSalt_(passwordSalt), passwordCreationTime_(passwordCreationTime),
      passwordExpirationTime_(passwordExpirationTime), passwordTemporary_(passwordTemporary),
      failedLoginCount_(failedLoginCount), failedSecurityQuestionCount_(failedSecurityQuestionCount),
      banned_(banned), userLevel_(userLevel), preferences_(preferences)
{
}

QString UserData::getUserLevelName() const
{
    const QString name = USER_LEVEL_NAMES.value(userLevel_);
    // A level missing from the table yields an empty string without calling tr.
    return name.isEmpty() ? name : tr(name.toUtf8().constData());
}

bool operator==(const UserData& lhs, const UserData& rhs)
{
    // Two null pointers count as equal, and one null against one set pointer as unequal. Otherwise
    // the pointed-to preferences are compared, so separate copies with the same content match.
    const bool samePreferences = (lhs.preferences_.isNull() || rhs.preferences_.isNull())
        ? lhs.preferences_.isNull() == rhs.preferences_.isNull()
        : *lhs.preferences_ == *rhs.preferences_;
    return samePreferences
        && std::tie(lhs.id_, lhs.loginName_, lhs.mailAddress_, lhs.firstName_, lhs.lastName_, lhs.passwordHash_,
                    lhs.passwordSalt_, lhs.passwordCreationTime_, lhs.passwordExpirationTime_,
                    lhs.passwordTemporary_, lhs.failedLoginCount_, lhs.failedSecurityQuestionCount_, lhs.banned_,
                    lhs.userLevel_, lhs.securityQuestionAnswers_)
        == std::tie(rhs.id_, rhs.loginName_, rhs.mailAddress_, rhs.firstName_, rhs.lastName_, rhs.passwordHash_,
                    rhs.passwordSalt_, rhs.passwordCreationTime_, rhs.passwordExpirationTime_,
                    rhs.passwordTemporary_, rhs.failedLoginCount_, rhs.failedSecurityQuestionCount_, rhs.banned_,
                    rhs.userLevel_, rhs.securityQuestionAnswers_);
}

} // namespace quorin::domain::types
