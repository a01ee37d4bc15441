/*
 * Declares the SQL-backed store for application users, which implements the user-repository and
 * initialization interfaces and also inherits RepositorySupport with this class itself as the
 * template argument. Its SQL work has an ISqlConnection, a configuration repository and a protocol
 * repository to draw on, all handed over together by setDependencies; the three pointers start as
 * nullptr. Reads hand back shared pointers, lists, maps or QVariants. Writes either return bool,
 * or are declared void and go through runReportedChange or runReportedWrite, so their failures
 * reach callers only as the error signal.
 */
#pragma once

#include "Base/Connection/DatabaseConnection/Repositories/RepositorySupport.h"
#include "Base/Connection/DatabaseConnection/Access/SqlQuery.h"
#include "Domain/Api/IConfigurationDatabaseConnection.h"
#include "Domain/Api/IInitializing.h"
#include "Domain/Api/IProtocolDatabaseConnection.h"
#include "Domain/Api/ISqlConnection.h"
#include "Domain/Api/IUserDatabaseConnection.h"

#include <QLoggingCategory>
#include <QObject>

#include <functional>

namespace quorin::base::connection::databaseconnection {

// Only declares the logging category; Qt needs exactly one matching Q_LOGGING_CATEGORY definition
// in a source file, and the category is then used with the qCDebug family of macros.
Q_DECLARE_LOGGING_CATEGORY(SQLUSERDATABASECONNECTION)

// The users of the application (application_user) with their preferences, security-question
// answers, visible signals per chamber and per-recording configuration. Password hashes, salts and
// answer hashes are opaque bytes here: stored and handed out as they are, never logged.
class SqlUserDatabaseConnection : public QObject,
                                  public domain::api::IUserDatabaseConnection,
                                  public domain::api::IInitializing,
                                  public RepositorySupport<SqlUserDatabaseConnection>
{
    Q_OBJECT
    Q_INTERFACES(quorin::domain::api::IUserDatabaseConnection quorin::domain::api::IInitializing)

public:
    // With `flag` set, a stored level 2 is read as level 1 (and stays 2 in the database).
    SqlUserDatabaseConnection(bool flag, QObject* parent);

    bool setDependencies(domain::api::ISqlConnection* connection,
                         domain::api::IConfigurationDatabaseConnection* configuration,
                         domain::api::IProtocolDatabaseConnection* protocol);
    bool areDependenciesSet() const;
    bool initialize() override;

    // The reads from here down are const member functions, so they cannot change the pointer
    // fields or flag_.
    QList<QSharedPointer<domain::types::UserData>> getAllUserData() const override;
    QSharedPointer<domain::types::UserData> getUserData(const domain::types::UserId& id) const override;
    QSharedPointer<domain::types::UserData> getUserDataByName(const QString& loginName) const override;
    QList<domain::types::SecurityQuestionAnswer> getUserSecurityQuestionAnswers(
        const domain::types::UserId& id) const override;
    QSharedPointer<domain::types::UserPreferences> getUserPreferences(const domain::types::UserId& id) const override;
    QStringList getAllUserNames() const override;
    QString getUserName(const domain::types::UserId& id) const override;
    QList<domain::types::ChamberSignal> getVisibleChamberSignals(const domain::types::UserId& user,
                                                                const domain::types::ChamberId& chamber) const override;
    bool setVisibleChamberSignals(const QList<domain::types::SignalId>& signalIds, const domain::types::UserId& user,
                                  const domain::types::ChamberId& chamber) override;
    QVariant getUserPropertyValue(const domain::types::UserId& id, domain::types::UserProperty property) const override;
    QVariant getUserPreferencesPropertyValue(const domain::types::UserId& id,
                                             domain::types::UserPreferencesProperty property) const override;
    // addUser takes its UserData by non-const reference, so it may write back into the caller's
    // object, while updateUser takes a const reference and cannot.
    bool addUser(domain::types::UserData& user) override;
    bool setUserSecurityQuestionAnswers(const domain::types::UserId& id,
                                        const QList<domain::types::SecurityQuestionAnswer>& answers) override;
    void addUserPreferences(const domain::types::UserId& id, const domain::types::UserPreferences& preferences) override;
    void updateUser(const domain::types::UserData& user) override;
    void updateUserPreferences(const domain::types::UserId& id,
                               const domain::types::UserPreferences& preferences) override;
    void setUserPropertyValue(const domain::types::UserId& id, domain::types::UserProperty property,
                              const QVariant& value) override;
    bool deleteUser(const domain::types::UserId& id) override;
    void showChamberSignal(const domain::types::UserId& user, const domain::types::ChamberId& chamber,
                           const domain::types::SignalId& signal) override;
    void hideChamberSignal(const domain::types::UserId& user, const domain::types::ChamberId& chamber,
                           const domain::types::SignalId& signal) override;
    // Unlike the other reads, this one is not const; its map is keyed by int, the same type as the
    // recordingId that setUserRecordingConfig takes.
    QMap<int, QString> getUserRecordingConfig(const domain::types::UserId& user) override;
    bool setUserRecordingConfig(const domain::types::UserId& user, int recordingId, QString config) override;

    QList<domain::types::SignalId> getVisibleChamberSignalIds(const domain::types::UserId& user,
                                                              const domain::types::ChamberId& chamber,
                                                              bool ordered) const;
    bool addUserSecurityQuestionAnswer(const domain::types::UserId& id,
                                       const domain::types::SecurityQuestionAnswer& answer);
    QSharedPointer<domain::types::UserData> parseUserDataTableRow(const QList<QVariant>& row, int columnCount) const;
    domain::types::SecurityQuestionAnswer parseUserHasSecurityQuestionTableRow(const QList<QVariant>& row,
                                                                               int columnCount) const;

signals:
    // Declared const and override: the interface declares error, and here it becomes a Qt signal
    // whose body moc generates, so the const reads above can emit it too.
    void error(quorin::domain::types::DatabaseConnectionError error) const override;

private:
    using Statements = QList<QSharedPointer<domain::api::ISqlQuery>>;

    // Runs a write whose interface has no result; a failure is reported, without any value.
    // Runs `steps` in one transaction; a failure is logged and reported through the error signal.
    void runReportedChange(const std::function<bool()>& steps, const char* what);
    // Takes a ready list of statements, where runReportedChange takes arbitrary steps as a
    // callable returning bool; both take a C-string label.
    void runReportedWrite(const Statements& statements, const char* what);
    SqlQuery selectUsers() const;
    QSharedPointer<domain::types::UserData> readOneUser(const SqlQuery& query) const;
    QList<SqlQuery::ColumnValuePair> createUserColumnValuePairs(const domain::types::UserData& user,
                                                                bool withLevel) const;
    // These three builders are static, so they form statements from their arguments alone and
    // cannot reach the connection or any other field.
    static SqlQuery preferencesStatement(const domain::types::UserId& id,
                                         const domain::types::UserPreferences& preferences, bool replace);
    static SqlQuery answerInsert(const domain::types::UserId& id, const domain::types::SecurityQuestionAnswer& answer);
    static SqlQuery visibilityDeletion(const domain::types::UserId& user, const domain::types::ChamberId& chamber);
    // Unlike the static builders above, this is a const member that can read the object's fields,
    // and it yields a Statements list rather than one SqlQuery.
    Statements userDeletion(const domain::types::UserId& id) const;

    // Raw pointers, null until dependencies are given; the class declares no destructor, so it
    // deletes none of the three objects itself.
    domain::api::ISqlConnection* connection_ = nullptr;
    domain::api::IConfigurationDatabaseConnection* configuration_ = nullptr;
    domain::api::IProtocolDatabaseConnection* protocol_ = nullptr;
    // const, so it is set once by the constructor and stays fixed for the object's lifetime; its
    // effect on stored levels is described at the constructor.
    const bool flag_;
};

} // namespace quorin::base::connection::databaseconnection
