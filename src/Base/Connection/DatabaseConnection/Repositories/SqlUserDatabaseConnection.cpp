/*
 * Reads and writes users, their preferences, security-question answers, visible chamber signals
 * and per-recording configurations through an ISqlConnection, building each statement with
 * SqlQuery. User reads go through selectUsers() and parseUserDataTableRow(), which issues two
 * further queries per user, one for preferences and one for answers. Writes that must land
 * together run inside Savepoint::run() or executeTransaction(). Void writes pass through
 * runReportedChange(), whose log line and error signal are the caller's only sign of failure.
 * setDependencies() must come first, because database methods check the dependencies before
 * touching the connection. flag_ makes reads present a stored ADVANCED level as BASIC, and
 * updateUser() then leaves such a stored level unchanged.
 */
#include "Base/Connection/DatabaseConnection/Repositories/SqlUserDatabaseConnection.h"

#include "Base/Connection/DatabaseConnection/Schema/SchemaNames.h"
#include "Base/Connection/DatabaseConnection/Access/StoredTime.h"
#include "Base/Connection/DatabaseConnection/Access/Savepoint.h"
#include "Base/Connection/DatabaseConnection/Access/sqlhelper.h"

#include <QLocale>

#include <limits>
#include <optional>

namespace quorin::base::connection::databaseconnection {

// The category name is what filters this repository's warnings, for example through
// QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(SQLUSERDATABASECONNECTION, "quorin.SqlUserDatabaseConnection")

using namespace domain::types;
using namespace sqlhelper;
using Names = SchemaNames;
using P = UserProperty;
using PrefP = UserPreferencesProperty;
using AnswerP = UserHasSecurityQuestionProperty;
using VisibleP = UserHasChamberSignalVisibilityPreference;

namespace {

// These four helpers only map an enumerator to its column name through SchemaNames, which keeps
// the query builders short.
QString userColumn(P property)
{
    return Names::lookupUserColumnName(property);
}

QString preferencesColumn(PrefP property)
{
    return Names::lookupUserPreferencesColumnName(property);
}

QString answerColumn(AnswerP property)
{
    return Names::lookupUserHasSecurityQuestionColumnName(property);
}

QString visibleColumn(VisibleP property)
{
    return Names::lookupUserHasChamberSignalVisibilityPreferenceColumnName(property);
}

// The recording-config columns are literal names rather than SchemaNames lookups, so they must be
// kept in step with that table by hand.
const QString recordingConfigUserColumn = QStringLiteral("user_id");
const QString recordingConfigRecordingColumn = QStringLiteral("recording_id");
const QString recordingConfigColumn = QStringLiteral("config");

// The user columns, in the order of the row positions below ("is_deleted" is never read).
const QList<P> userProperties{P::ID,
                              P::LOGIN_NAME,
                              P::MAIL_ADDRESS,
                              P::FIRST_NAME,
                              P::LAST_NAME,
                              P::PASSWORD_HASH,
                              P::PASSWORD_SALT,
                              P::PASSWORD_CREATION_TIME,
                              P::PASSWORD_EXPIRATION_TIME,
                              P::PASSWORD_IS_TEMPORARY,
                              P::NUMBER_FAILED_LOGIN_ATTEMPTS,
                              P::NUMBER_FAILED_SECURITY_QUESTION_ATTEMPTS,
                              P::IS_BANNED,
                              P::USER_LEVEL};
// These are positions into a row read with userColumns(). Each enumerator must sit at the same
// index as its property in userProperties; for example, USER_LEVEL_COLUMN is 13, the fourteenth
// entry. Adding a column means adding it to both lists at the same place.
enum UserColumn {
    ID_COLUMN,
    LOGIN_NAME_COLUMN,
    MAIL_ADDRESS_COLUMN,
    FIRST_NAME_COLUMN,
    LAST_NAME_COLUMN,
    PASSWORD_HASH_COLUMN,
    PASSWORD_SALT_COLUMN,
    PASSWORD_CREATION_TIME_COLUMN,
    PASSWORD_EXPIRATION_TIME_COLUMN,
    PASSWORD_IS_TEMPORARY_COLUMN,
    FAILED_LOGINS_COLUMN,
    FAILED_ANSWERS_COLUMN,
    IS_BANNED_COLUMN,
    USER_LEVEL_COLUMN,
};

// Builds the select list from userProperties, so a fetched row has userProperties.size() values in
// the order that UserColumn indexes.
QStringList userColumns()
{
    QStringList columns;
    for (const P property : userProperties)
        columns.append(userColumn(property));
    return columns;
}

// An empty text is written as a typed NULL, and reading falls back to an empty QString, so empty
// and NULL come back alike.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

QVariant bytesOrNull(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QVariant(QVariant::ByteArray) : QVariant(bytes);
}

// -1 marks a counter as unknown and is stored as NULL; parseUserDataTableRow() reads NULL back as
// -1, so the value survives a round trip.
QVariant counterOrNull(int counter)
{
    return counter == -1 ? QVariant(QVariant::Int) : QVariant(counter);
}

// The sentinel differs by caller: setVisibleChamberSignals() passes 0 for a user and -1 for a
// chamber or a signal.
QVariant idOrNull(qint32 id, qint32 none)
{
    return id == none ? QVariant(QVariant::Int) : QVariant(id);
}

// A level outside the enumeration would be stored, but read back as another level.
bool isStorableLevel(UserLevel level)
{
    // Compares the underlying ints, so a UserLevel cast from an arbitrary int is caught before
    // anything is written.
    return static_cast<int>(level) >= static_cast<int>(UserLevel::NO_USER_LEVEL)
        && static_cast<int>(level) <= static_cast<int>(UserLevel::SUPERUSER);
}

// A value that isSqlValueValid() rejects gives an empty array, which bytesOrNull() writes back as
// NULL.
QByteArray readBytes(const QVariant& value)
{
    return isSqlValueValid(value) ? value.toByteArray() : QByteArray();
}

} // namespace

// flag_ switches on the level mapping in parseUserDataTableRow() and updateUser().
SqlUserDatabaseConnection::SqlUserDatabaseConnection(bool flag, QObject* parent) : QObject(parent), flag_(flag) {}

// All three pointers are replaced on each call, even by null; the result tells whether all three
// are now set.
bool SqlUserDatabaseConnection::setDependencies(domain::api::ISqlConnection* connection,
                                                domain::api::IConfigurationDatabaseConnection* configuration,
                                                domain::api::IProtocolDatabaseConnection* protocol)
{
    connection_ = connection;
    configuration_ = configuration;
    protocol_ = protocol;
    return areDependenciesSet();
}

bool SqlUserDatabaseConnection::areDependenciesSet() const
{
    return connection_ && configuration_ && protocol_;
}

// Only the user and preferences tables are required here; the answer, visibility and
// recording-config tables are not checked.
bool SqlUserDatabaseConnection::initialize()
{
    return requireTables(connection_, {Names::lookupUserTableName(), Names::lookupUserPreferencesTableName()},
                         MissingTable::REPORTED);
}

// The lambda captures statements by reference, which is sound because runReportedChange() runs it
// before returning.
void SqlUserDatabaseConnection::runReportedWrite(const Statements& statements, const char* what)
{
    runReportedChange([&] { return connection_->executeTransaction(statements); }, what);
}

// Savepoint::run() receives the steps and reports whether they succeeded. On false, the change is
// logged with the caller's description and EXECUTION_FAILED is emitted, since these void methods
// return nothing the caller could check.
void SqlUserDatabaseConnection::runReportedChange(const std::function<bool()>& steps, const char* what)
{
    if (!checkDependencies())
        return;
    if (Savepoint::run(*connection_, steps))
        return;
    // Lock-out counters and the banned flag go through here: a lost write must be noticed.
    qCWarning(SQLUSERDATABASECONNECTION) << "Failed to" << what;
    emit error(DatabaseConnectionError::EXECUTION_FAILED);
}

// Reading

SqlQuery SqlUserDatabaseConnection::selectUsers() const
{
    // No filter and no deleted check are applied here: callers add their own where clause.
    SqlQuery query;
    query.selectColumns(userColumns()).fromTable(Names::lookupUserTableName());
    return query;
}

QSharedPointer<UserData> SqlUserDatabaseConnection::readOneUser(const SqlQuery& query) const
{
    if (!checkDependencies())
        return {};
    // When no user matches, the empty row gives a null pointer without an error signal; see
    // parseUserDataTableRow().
    return parseUserDataTableRow(connection_->fetchSingleRow(query), userProperties.size());
}

QList<QSharedPointer<UserData>> SqlUserDatabaseConnection::getAllUserData() const
{
    if (!checkDependencies())
        return {};
    // A user counts as present when is_deleted is false or NULL; anonymised rows kept by
    // deleteUser() carry true and are left out.
    const SqlQuery query = selectUsers()
                               .whereColumn(userColumn(P::IS_DELETED))
                               .equals(false)
                               .orColumn(userColumn(P::IS_DELETED))
                               .isNull();
    QList<QSharedPointer<UserData>> users;
    // A row of the wrong width yields a null pointer, with an error signal, and is skipped rather
    // than ending the list.
    for (const QList<QVariant>& row : connection_->fetch(query)) {
        const QSharedPointer<UserData> user = parseUserDataTableRow(row, userProperties.size());
        if (user)
            users.append(user);
    }
    return users;
}

QSharedPointer<UserData> SqlUserDatabaseConnection::getUserData(const UserId& id) const
{
    // Unlike getAllUserData(), the id lookup does not exclude deleted users, so an anonymised row
    // kept by deleteUser() is still returned.
    return readOneUser(selectUsers().whereColumn(userColumn(P::ID)).equals(id.getId()));
}

QSharedPointer<UserData> SqlUserDatabaseConnection::getUserDataByName(const QString& loginName) const
{
    // There is no deleted filter here either, but an anonymised row has a NULL login name. An
    // equality test against NULL never matches, so such a row is never found by name.
    return readOneUser(selectUsers().whereColumn(userColumn(P::LOGIN_NAME)).equals(loginName));
}

QString SqlUserDatabaseConnection::getUserName(const UserId& id) const
{
    // A missing user or a NULL name gives an empty string.
    return readStringSqlValue(getUserPropertyValue(id, P::LOGIN_NAME), QString());
}

QStringList SqlUserDatabaseConnection::getAllUserNames() const
{
    if (!checkDependencies())
        return {};
    QStringList names;
    // Each value is converted with toString(), so a present user with a NULL login name
    // contributes an empty entry.
    for (const QVariant& name : connection_->fetchSingleColumn(SqlQuery()
                                                                   .selectColumn(userColumn(P::LOGIN_NAME))
                                                                   .fromTable(Names::lookupUserTableName())
                                                                   .whereColumn(userColumn(P::IS_DELETED))
                                                                   .equals(false)
                                                                   .orColumn(userColumn(P::IS_DELETED))
                                                                   .isNull()))
        names.append(name.toString());
    return names;
}

QVariant SqlUserDatabaseConnection::getUserPropertyValue(const UserId& id, P property) const
{
    if (!checkDependencies())
        return {};
    // The raw value is returned unchecked; callers apply the read helpers and their defaults.
    return connection_->fetchSingleValue(SqlQuery()
                                             .selectColumn(userColumn(property))
                                             .fromTable(Names::lookupUserTableName())
                                             .whereColumn(userColumn(P::ID))
                                             .equals(id.getId()));
}

QVariant SqlUserDatabaseConnection::getUserPreferencesPropertyValue(const UserId& id, PrefP property) const
{
    if (!checkDependencies())
        return {};
    return connection_->fetchSingleValue(SqlQuery()
                                             .selectColumn(preferencesColumn(property))
                                             .fromTable(Names::lookupUserPreferencesTableName())
                                             .whereColumn(preferencesColumn(PrefP::USER_ID))
                                             .equals(id.getId()));
}

QSharedPointer<UserPreferences> SqlUserDatabaseConnection::getUserPreferences(const UserId& id) const
{
    if (!checkDependencies())
        return {};
    // The row positions 0 to 6 used below follow this column order.
    const QStringList columns{preferencesColumn(PrefP::DEFAULT_FILE_FORMAT), preferencesColumn(PrefP::LOCALIZATION),
                              preferencesColumn(PrefP::TIME_FORMAT),         preferencesColumn(PrefP::DATE_FORMAT),
                              preferencesColumn(PrefP::DECIMAL_FORMAT),      preferencesColumn(PrefP::TEMPERATURE_UNIT),
                              preferencesColumn(PrefP::HUMIDITY_UNIT)};
    const QVariantList row = connection_->fetchSingleRow(SqlQuery()
                                                             .selectColumns(columns)
                                                             .fromTable(Names::lookupUserPreferencesTableName())
                                                             .whereColumn(preferencesColumn(PrefP::USER_ID))
                                                             .equals(id.getId()));
    // A missing preferences row gives a null pointer quietly; only a row of the wrong width is
    // reported.
    if (row.isEmpty())
        return {};
    if (row.size() != columns.size()) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // Unreadable values fall back to PDF and to German conventions: the German short time and date
    // formats and the German decimal point, a comma.
    const QLocale german(QLocale::German);
    // If the stored text is empty, the check below supplies the German decimal point. A longer
    // text keeps only its first character; for example, ".," gives '.'.
    const QString decimal = readStringSqlValue(row.at(4), QString(german.decimalPoint()));
    return QSharedPointer<UserPreferences>::create(
        readEnumSqlValue(row.at(0), FileFormat::PDF), readEnumSqlValue(row.at(1), QLocale::German),
        readStringSqlValue(row.at(2), german.timeFormat(QLocale::ShortFormat)),
        readStringSqlValue(row.at(3), german.dateFormat(QLocale::ShortFormat)),
        decimal.isEmpty() ? german.decimalPoint() : decimal.at(0),
        Unit::toUnitId(readStringSqlValue(row.at(5), QString())),
        Unit::toUnitId(readStringSqlValue(row.at(6), QString())));
}

QList<SecurityQuestionAnswer> SqlUserDatabaseConnection::getUserSecurityQuestionAnswers(const UserId& id) const
{
    if (!checkDependencies())
        return {};
    const QStringList columns{answerColumn(AnswerP::USER_ID), answerColumn(AnswerP::QUESTION_ID),
                              answerColumn(AnswerP::ANSWER_HASH), answerColumn(AnswerP::ANSWER_SALT)};
    QList<SecurityQuestionAnswer> answers;
    for (const QList<QVariant>& row : connection_->fetch(SqlQuery()
                                                             .selectColumns(columns)
                                                             .fromTable(Names::lookupUserHasSecurityQuestionTableName())
                                                             .whereColumn(answerColumn(AnswerP::USER_ID))
                                                             .equals(id.getId()))) {
        // A malformed row is reported and skipped; the remaining answers are still returned.
        if (row.size() != columns.size()) {
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
            continue;
        }
        answers.append(parseUserHasSecurityQuestionTableRow(row, columns.size()));
    }
    return answers;
}

SecurityQuestionAnswer SqlUserDatabaseConnection::parseUserHasSecurityQuestionTableRow(const QList<QVariant>& row,
                                                                                      int columnCount) const
{
    if (row.size() != columnCount) {
        emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    // A NULL question id becomes -1, and a NULL hash or salt becomes an empty array.
    return SecurityQuestionAnswer(readIntSqlValue(row.at(1), -1), readBytes(row.at(2)), readBytes(row.at(3)));
}

QSharedPointer<UserData> SqlUserDatabaseConnection::parseUserDataTableRow(const QList<QVariant>& row,
                                                                         int columnCount) const
{
    // An empty row means no user was found and is not an error; any other wrong width is reported.
    if (row.size() != columnCount) {
        if (!row.isEmpty())
            emit error(DatabaseConnectionError::UNEXPECTED_RESULT);
        return {};
    }
    const UserId id(readIntSqlValue(row.at(ID_COLUMN), 0));
    // A NULL level leaves BASIC. A stored value that is not an integer from 0 to SUPERUSER, such
    // as 99, also leaves BASIC and logs a warning.
    int level = static_cast<int>(UserLevel::BASIC);
    if (isSqlValueValid(row.at(USER_LEVEL_COLUMN))) {
        // A value that is no level gives the lowest level, never level 0 or one cut from 64 bits.
        const std::optional<qint64> stored = readIntegerSqlValue(row.at(USER_LEVEL_COLUMN), 0,
                                                                 static_cast<int>(UserLevel::SUPERUSER));
        if (stored)
            level = static_cast<int>(*stored);
        else
            qCWarning(SQLUSERDATABASECONNECTION) << "A user's stored level is not a level; the lowest is used";
    }
    // With flag_ set, ADVANCED is presented as BASIC; updateUser() relies on this to leave such a
    // stored level untouched.
    if (flag_ && level == static_cast<int>(UserLevel::ADVANCED))
        level = static_cast<int>(UserLevel::BASIC);
    // getUserPreferences() and getUserSecurityQuestionAnswers() each query again, so
    // getAllUserData() with N users issues 1 + 2N queries.
    const QSharedPointer<UserData> user = QSharedPointer<UserData>::create(
        id, readStringSqlValue(row.at(LOGIN_NAME_COLUMN), QString()),
        readStringSqlValue(row.at(MAIL_ADDRESS_COLUMN), QString()),
        readStringSqlValue(row.at(FIRST_NAME_COLUMN), QString()),
        readStringSqlValue(row.at(LAST_NAME_COLUMN), QString()), readBytes(row.at(PASSWORD_HASH_COLUMN)),
        readBytes(row.at(PASSWORD_SALT_COLUMN)), StoredTime::fromStored(row.at(PASSWORD_CREATION_TIME_COLUMN)),
        StoredTime::fromStored(row.at(PASSWORD_EXPIRATION_TIME_COLUMN)),
        readBoolSqlValue(row.at(PASSWORD_IS_TEMPORARY_COLUMN), false), readIntSqlValue(row.at(FAILED_LOGINS_COLUMN), -1),
        readIntSqlValue(row.at(FAILED_ANSWERS_COLUMN), -1), readBoolSqlValue(row.at(IS_BANNED_COLUMN), false),
        static_cast<UserLevel>(level), getUserPreferences(id));
    user->setSecurityQuestionAnswers(getUserSecurityQuestionAnswers(id));
    return user;
}

QList<SignalId> SqlUserDatabaseConnection::getVisibleChamberSignalIds(const UserId& user, const ChamberId& chamber,
                                                                     bool ordered) const
{
    if (!checkDependencies())
        return {};
    SqlQuery query;
    query.selectColumn(visibleColumn(VisibleP::SIGNAL_ID))
        .fromTable(Names::lookupUserHasChamberSignalVisibilityPreferenceTableName())
        .whereColumn(visibleColumn(VisibleP::USER_ID))
        .equals(user.getId())
        .andColumn(visibleColumn(VisibleP::CHAMBER_ID))
        .equals(chamber.getId());
    // Rows are sorted by position ascending only when ordered is set; otherwise they come in
    // whatever order the database returns.
    if (ordered)
        query.orderBy(visibleColumn(VisibleP::POSITION), SqlQuery::ASC);
    QList<SignalId> ids;
    for (const QVariant& id : connection_->fetchSingleColumn(query))
        ids.append(SignalId(readIntSqlValue(id, -1)));
    return ids;
}

QList<ChamberSignal> SqlUserDatabaseConnection::getVisibleChamberSignals(const UserId& user,
                                                                        const ChamberId& chamber) const
{
    if (!checkDependencies())
        return {};
    const QList<SignalId> ids = getVisibleChamberSignalIds(user, chamber, true);
    // The configuration repository resolves all the ids in one call; the loop below restores the
    // position order, which a QMap keyed by id loses.
    const QMap<int, ChamberSignal> signalsById = configuration_->getChamberSignals(ids);
    QList<ChamberSignal> visible;
    for (const SignalId& id : ids)
        visible.append(signalsById.value(id.getId()));
    return visible;
}

QMap<int, QString> SqlUserDatabaseConnection::getUserRecordingConfig(const UserId& user)
{
    if (!checkDependencies())
        return {};
    QMap<int, QString> configs;
    for (const QList<QVariant>& row :
         connection_->fetch(SqlQuery()
                                .selectColumns({recordingConfigRecordingColumn, recordingConfigColumn})
                                .fromTable(Names::lookupUserRecordingConfigTableName())
                                .whereColumn(recordingConfigUserColumn)
                                .equals(user.getId()))) {
        // Rows of any other width are dropped silently. When two rows share a recording id, the
        // later one overwrites the earlier, and a NULL id becomes key -1.
        if (row.size() == 2)
            configs.insert(readIntSqlValue(row.at(0), -1), readStringSqlValue(row.at(1), QString()));
    }
    return configs;
}

// Writing

QList<SqlQuery::ColumnValuePair> SqlUserDatabaseConnection::createUserColumnValuePairs(const UserData& user,
                                                                                      bool withLevel) const
{
    // The id and is_deleted are never part of these pairs, so an update cannot move a row or
    // change its deleted mark. The level is added only when withLevel asks for it.
    QList<SqlQuery::ColumnValuePair> pairs{
        {userColumn(P::LOGIN_NAME), textOrNull(user.getLoginName())},
        {userColumn(P::MAIL_ADDRESS), textOrNull(user.getMailAddress())},
        {userColumn(P::FIRST_NAME), textOrNull(user.getFirstName())},
        {userColumn(P::LAST_NAME), textOrNull(user.getLastName())},
        {userColumn(P::PASSWORD_HASH), bytesOrNull(user.getPasswordHash())},
        {userColumn(P::PASSWORD_SALT), bytesOrNull(user.getPasswordSalt())},
        {userColumn(P::PASSWORD_CREATION_TIME), StoredTime::toStored(user.getPasswordCreationTime())},
        {userColumn(P::PASSWORD_EXPIRATION_TIME), StoredTime::toStored(user.getPasswordExpirationTime())},
        {userColumn(P::PASSWORD_IS_TEMPORARY), user.isPasswordTemporary()},
        {userColumn(P::NUMBER_FAILED_LOGIN_ATTEMPTS), counterOrNull(user.getFailedLoginCount())},
        {userColumn(P::NUMBER_FAILED_SECURITY_QUESTION_ATTEMPTS), counterOrNull(user.getFailedSecurityQuestionCount())},
        {userColumn(P::IS_BANNED), user.isBanned()},
    };
    if (withLevel)
        pairs.append({userColumn(P::USER_LEVEL), static_cast<int>(user.getUserLevel())});
    return pairs;
}

// replace chooses an insert-or-replace over a plain insert. The user id column comes first, and
// the decimal separator is stored as a one-character text.
SqlQuery SqlUserDatabaseConnection::preferencesStatement(const UserId& id, const UserPreferences& preferences,
                                                         bool replace)
{
    const QString table = Names::lookupUserPreferencesTableName();
    SqlQuery query;
    if (replace)
        query.insertOrReplaceTable(table);
    else
        query.insertTable(table);
    return query
        .columns({preferencesColumn(PrefP::USER_ID), preferencesColumn(PrefP::DEFAULT_FILE_FORMAT),
                  preferencesColumn(PrefP::LOCALIZATION), preferencesColumn(PrefP::TIME_FORMAT),
                  preferencesColumn(PrefP::DATE_FORMAT), preferencesColumn(PrefP::DECIMAL_FORMAT),
                  preferencesColumn(PrefP::TEMPERATURE_UNIT), preferencesColumn(PrefP::HUMIDITY_UNIT)})
        .values({id.getId(), static_cast<int>(preferences.getDefaultFileFormat()),
                 static_cast<int>(preferences.getLanguage()), preferences.getTimeFormat(), preferences.getDateFormat(),
                 QString(preferences.getDecimalSeparator()), Unit::toString(preferences.getTemperatureUnit()),
                 Unit::toString(preferences.getHumidityUnit())},
                true);
}

bool SqlUserDatabaseConnection::addUser(UserData& user)
{
    if (!checkDependencies())
        return false;
    // The level is checked before any write, and this failure only logs: addUser() reports through
    // its return value, not through the error signal.
    if (!isStorableLevel(user.getUserLevel())) {
        qCWarning(SQLUSERDATABASECONNECTION) << "Failed to add user: the level is not a level";
        return false;
    }
    // The user and his preferences are stored together or not at all.
    UserId newId;
    // newId is filled inside the lambda and copied to user only after the whole group has
    // succeeded, so a failed add leaves the caller's id unchanged.
    const bool added = Savepoint::run(*connection_, [&] {
        const domain::api::ISqlConnection::ExecuteResult inserted = connection_->execute(
            SqlQuery().insertTableColumnValuePairs(Names::lookupUserTableName(), createUserColumnValuePairs(user, true)));
        if (!inserted.success)
            return false;
        // An id beyond the id type would be handed back as a negative one.
        if (inserted.lastInsertId > quint64(std::numeric_limits<qint32>::max())) {
            qCWarning(SQLUSERDATABASECONNECTION) << "The new user's id is beyond the range of user ids";
            return false;
        }
        // For example, a lastInsertId of 2147483648 exceeds qint32's maximum of 2147483647 and
        // fails above; any value at or below that maximum fits the cast.
        newId = UserId(static_cast<qint32>(inserted.lastInsertId));
        // A user without preferences is stored as the user row alone.
        return !user.getPreferences()
            || connection_->execute(preferencesStatement(newId, *user.getPreferences(), false)).success;
    });
    if (!added) {
        qCWarning(SQLUSERDATABASECONNECTION) << "Failed to add user";
        return false;
    }
    user.setId(newId);
    return true;
}

void SqlUserDatabaseConnection::addUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    // A failure here shows only through the error signal and the log.
    runReportedWrite({shared(preferencesStatement(id, preferences, false))}, "add user preferences");
}

void SqlUserDatabaseConnection::updateUserPreferences(const UserId& id, const UserPreferences& preferences)
{
    // The same statement with replace set, which chooses insert-or-replace.
    runReportedWrite({shared(preferencesStatement(id, preferences, true))}, "update user preferences");
}

void SqlUserDatabaseConnection::updateUser(const UserData& user)
{
    const QString table = Names::lookupUserTableName();
    const QString idColumn = userColumn(P::ID);
    // With the flag, level 1 may have been read from a stored 2; that 2 stays as it is.
    const bool levelMayBeMapped = flag_ && user.getUserLevel() == UserLevel::BASIC;
    runReportedChange(
        [&] {
            // The level is checked inside the change, so an unstorable level is reported like a
            // failed write, through the log and EXECUTION_FAILED.
            if (!isStorableLevel(user.getUserLevel()))
                return false;
            // The user's row must be there: preferences of a missing user are not written either.
            if (!executeChangingRows(*connection_,
                                     SqlQuery()
                                         .updateTable(table)
                                         .setColumnValuePairs(createUserColumnValuePairs(user, !levelMayBeMapped))
                                         .whereColumn(idColumn)
                                         .equals(user.getId().getId())))
                return false;
            // Take flag_ on and a stored ADVANCED that was read as BASIC and saved again. The
            // first update omits the level, and this one matches no row because the level is
            // ADVANCED, so ADVANCED stays. A stored SUPERUSER saved as BASIC is lowered here
            // instead. While flag_ is on, this method cannot set a stored ADVANCED to BASIC.
            if (levelMayBeMapped
                && !connection_
                        ->execute(SqlQuery()
                                      .updateTable(table)
                                      .setColumnValuePair({userColumn(P::USER_LEVEL), static_cast<int>(UserLevel::BASIC)})
                                      .whereColumn(idColumn)
                                      .equals(user.getId().getId())
                                      .andColumn(userColumn(P::USER_LEVEL))
                                      .isNotEqual(static_cast<int>(UserLevel::ADVANCED)))
                        .success)
                return false;
            // Preferences are written only after both user updates have succeeded, within the same
            // savepoint.
            return !user.getPreferences()
                || connection_->execute(preferencesStatement(user.getId(), *user.getPreferences(), true)).success;
        },
        "update user");
}

// The value is written as given, with no conversion or range check; a missing user is reported
// when executeChangingRows() fails.
void SqlUserDatabaseConnection::setUserPropertyValue(const UserId& id, P property, const QVariant& value)
{
    runReportedChange(
        [&] {
            return executeChangingRows(*connection_, SqlQuery()
                                                         .updateTable(Names::lookupUserTableName())
                                                         .setColumnValuePair({userColumn(property), value})
                                                         .whereColumn(userColumn(P::ID))
                                                         .equals(id.getId()));
        },
        "set a user property");
}

SqlQuery SqlUserDatabaseConnection::answerInsert(const UserId& id, const SecurityQuestionAnswer& answer)
{
    return SqlQuery()
        .insertTable(Names::lookupUserHasSecurityQuestionTableName())
        .columns({answerColumn(AnswerP::USER_ID), answerColumn(AnswerP::QUESTION_ID), answerColumn(AnswerP::ANSWER_HASH),
                  answerColumn(AnswerP::ANSWER_SALT)})
        .values({id.getId(), answer.getQuestionId(), answer.getAnswerHash(), answer.getAnswerSalt()}, true);
}

// A single insert outside any savepoint; a failure shows only in the return value.
bool SqlUserDatabaseConnection::addUserSecurityQuestionAnswer(const UserId& id, const SecurityQuestionAnswer& answer)
{
    return checkDependencies() && connection_->execute(answerInsert(id, answer)).success;
}

// With an empty list the delete still runs, leaving the user with no answers.
bool SqlUserDatabaseConnection::setUserSecurityQuestionAnswers(const UserId& id,
                                                               const QList<SecurityQuestionAnswer>& answers)
{
    if (!checkDependencies())
        return false;
    // The old answers are replaced all at once, or kept.
    Statements statements{shared(SqlQuery()
                                     .deleteFromTable(Names::lookupUserHasSecurityQuestionTableName())
                                     .whereColumn(answerColumn(AnswerP::USER_ID))
                                     .equals(id.getId()))};
    for (const SecurityQuestionAnswer& answer : answers)
        statements.append(shared(answerInsert(id, answer)));
    return connection_->executeTransaction(statements);
}

SqlQuery SqlUserDatabaseConnection::visibilityDeletion(const UserId& user, const ChamberId& chamber)
{
    return SqlQuery()
        .deleteFromTable(Names::lookupUserHasChamberSignalVisibilityPreferenceTableName())
        .whereColumn(visibleColumn(VisibleP::USER_ID))
        .equals(user.getId())
        .andColumn(visibleColumn(VisibleP::CHAMBER_ID))
        .equals(chamber.getId());
}

bool SqlUserDatabaseConnection::setVisibleChamberSignals(const QList<SignalId>& signalIds, const UserId& user,
                                                         const ChamberId& chamber)
{
    if (!checkDependencies())
        return false;
    Statements statements{shared(visibilityDeletion(user, chamber))};
    // Positions start at 1 and follow the list, so an ordered read returns the ids in the order
    // given here.
    int position = 1;
    for (const SignalId& signal : signalIds) {
        // The sentinels become NULL: user id 0, and chamber or signal id -1.
        statements.append(shared(
            SqlQuery()
                .insertTable(Names::lookupUserHasChamberSignalVisibilityPreferenceTableName())
                .columns({visibleColumn(VisibleP::USER_ID), visibleColumn(VisibleP::CHAMBER_ID),
                          visibleColumn(VisibleP::SIGNAL_ID), visibleColumn(VisibleP::POSITION)})
                .values({idOrNull(user.getId(), 0), idOrNull(chamber.getId(), -1), idOrNull(signal.getId(), -1),
                         position++},
                        true)));
    }
    // An empty list only deletes, which hides every signal of that user and chamber.
    return connection_->executeTransaction(statements);
}

void SqlUserDatabaseConnection::showChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    // Removing the row first leaves one row whatever keys the table declares.
    SqlQuery deletion = visibilityDeletion(user, chamber);
    deletion.andColumn(visibleColumn(VisibleP::SIGNAL_ID)).equals(signal.getId());
    // No position is given, so the row gets whatever value the table supplies for it, and an
    // ordered read places it by that value.
    runReportedWrite({shared(deletion),
                      shared(SqlQuery()
                                 .insertTable(Names::lookupUserHasChamberSignalVisibilityPreferenceTableName())
                                 .columns({visibleColumn(VisibleP::USER_ID), visibleColumn(VisibleP::CHAMBER_ID),
                                           visibleColumn(VisibleP::SIGNAL_ID)})
                                 .values({user.getId(), chamber.getId(), signal.getId()}, true))},
                     "show a chamber signal");
}

void SqlUserDatabaseConnection::hideChamberSignal(const UserId& user, const ChamberId& chamber, const SignalId& signal)
{
    SqlQuery deletion = visibilityDeletion(user, chamber);
    deletion.andColumn(visibleColumn(VisibleP::SIGNAL_ID)).equals(signal.getId());
    // Only the deletion runs; hiding a signal that is not shown deletes nothing.
    runReportedWrite({shared(deletion)}, "hide a chamber signal");
}

bool SqlUserDatabaseConnection::setUserRecordingConfig(const UserId& user, int recordingId, QString config)
{
    if (!checkDependencies())
        return false;
    const QString table = Names::lookupUserRecordingConfigTableName();
    // Deleting and then inserting in one transaction leaves one configuration per user and
    // recording, whatever keys the table declares.
    return connection_->executeTransaction(
        {shared(SqlQuery()
                    .deleteFromTable(table)
                    .whereColumn(recordingConfigUserColumn)
                    .equals(user.getId())
                    .andColumn(recordingConfigRecordingColumn)
                    .equals(recordingId)),
         shared(SqlQuery()
                    .insertTable(table)
                    .columns({recordingConfigUserColumn, recordingConfigRecordingColumn, recordingConfigColumn})
                    .values({user.getId(), recordingId, config}, true))});
}

SqlUserDatabaseConnection::Statements SqlUserDatabaseConnection::userDeletion(const UserId& id) const
{
    const QString idColumn = userColumn(P::ID);
    auto deleteRowsOf = [&id](const QString& table, const QString& userColumnName) {
        return shared(SqlQuery().deleteFromTable(table).whereColumn(userColumnName).equals(id.getId()));
    };

    // Everything personal goes: preferences, answers, visible signals, recording configurations.
    Statements statements{
        deleteRowsOf(Names::lookupUserPreferencesTableName(), preferencesColumn(PrefP::USER_ID)),
        deleteRowsOf(Names::lookupUserHasSecurityQuestionTableName(), answerColumn(AnswerP::USER_ID)),
        deleteRowsOf(Names::lookupUserHasChamberSignalVisibilityPreferenceTableName(), visibleColumn(VisibleP::USER_ID)),
        deleteRowsOf(Names::lookupUserRecordingConfigTableName(), recordingConfigUserColumn),
    };

    // The row itself is anonymised, keeping only the id and the level ...
    UserData anonymous;
    // The counters are set to -1 so they are written as NULL rather than as a count; the empty
    // texts and byte arrays of the default UserData become NULL too.
    anonymous.setFailedLoginCount(-1);
    anonymous.setFailedSecurityQuestionCount(-1);
    // The level is left out (false), so the anonymised row keeps it.
    QList<SqlQuery::ColumnValuePair> pairs = createUserColumnValuePairs(anonymous, false);
    // is_deleted is added only here, since createUserColumnValuePairs() never sets it.
    pairs.append({userColumn(P::IS_DELETED), true});
    statements.append(shared(
        SqlQuery().updateTable(Names::lookupUserTableName()).setColumnValuePairs(pairs).whereColumn(idColumn).equals(id.getId())));

    // ... and deleted when nothing refers to it any more: the log, recordings, programs, alarms and
    // record-set comments keep the anonymised row.
    SqlQuery deletion;
    deletion.deleteFromTable(Names::lookupUserTableName()).whereColumn(idColumn).equals(id.getId());
    const QList<QPair<QString, QString>> referrers{
        {Names::lookupProtocolEntryTableName(), Names::lookupProtocolEntryColumnName(ProtocolEntryProperty::USER_ID)},
        {Names::lookupRecordingTableName(), Names::lookupRecordingColumnName(RecordingProperty::USER_ID)},
        {Names::lookupProgramTableName(), Names::lookupProgramColumnName(ProgramProperty::USER_ID)},
        {Names::lookupAlarmTableName(), Names::lookupAlarmColumnName(AlarmProperty::USER_ID)},
        {Names::lookupRecordsetCommentTableName(),
         Names::lookupRecordsetCommentColumnName(RecordsetCommentProperty::USER_ID)},
    };
    for (const auto& referrer : referrers) {
        // Each referrer adds a raw SQL condition that compares its table's user column with the
        // user row's id; for the log it reads EXISTS (SELECT 1 FROM <log table> WHERE <log
        // table>.<user column> = <user table>.<id>). Through andNotColumn, the row is deleted only
        // when none of the five tables refers to it.
        deletion.andNotColumn(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = %3.%4)")
                                  .arg(referrer.first, referrer.second, Names::lookupUserTableName(), idColumn));
    }
    // The delete comes after the anonymising update, and statements run in list order. A row that
    // must stay therefore ends up anonymised, and one that may go is removed.
    statements.append(shared(deletion));
    return statements;
}

// Whether the log (or another table) still refers to the user is decided inside the deleting
// transaction itself, so that nothing written in between can be left pointing at a deleted row.
bool SqlUserDatabaseConnection::deleteUser(const UserId& id)
{
    // Returns whether the whole statement list succeeded as one transaction.
    if (!checkDependencies())
        return false;
    // A user who is not there is deleted already, as with every other delete of the layer.
    return connection_->executeTransaction(userDeletion(id));
}

} // namespace quorin::base::connection::databaseconnection
