#pragma once

// Shared by the repository tests: a main database made the way the application makes a new one
// (DatabaseConnection::initialize() on an empty encrypted file), a configuration database with its
// access table, rows put in with plain SQL, and stand-ins for the peer repositories that the alarm
// and user repositories ask.

#include "DatabaseTestSupport.h"

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlChamberDatabaseConnection.h"
#include "Base/Connection/DatabaseConnection/Repositories/SqlConfigurationDatabaseConnection.h"

#include <QColor>
#include <QMap>
#include <QPair>

#include <memory>

namespace quorin::tests {

class LayerDatabase
{
public:
    // True when both files are open and the main one holds the whole schema.
    bool create(const QString& key = testKey)
    {
        if (!main_.open(key) || !configuration_.open(key) || !createAccessTable(configuration_)
            || !addConfigurationCatalogue(configuration_))
            return false;
        base::connection::databaseconnection::DatabaseConnection facade(false, nullptr);
        return facade.setDependencies(&main_.connection(), &configuration_.connection()) && facade.initialize();
    }

    TestDatabase& main() { return main_; }
    TestDatabase& configuration() { return configuration_; }
    SqliteConnection& connection() { return main_.connection(); }

    bool addUser(int id, const QString& name, int level)
    {
        return main_.exec(QStringLiteral("INSERT INTO application_user (id, login_name, user_level) VALUES (%1, '%2', %3)")
                              .arg(id)
                              .arg(name)
                              .arg(level));
    }
    bool addChamber(int id)
    {
        return main_.exec(QStringLiteral("INSERT INTO chamber (id, chamber_name, chamber_type_id) VALUES (%1, 'Chamber %1', %2)")
                              .arg(id)
                              .arg(id + 100));
    }

private:
    TestDatabase main_;
    TestDatabase configuration_;
};

inline domain::types::ChamberSignal chamberSignal(int id)
{
    using namespace domain::types;
    return ChamberSignal(SignalId(id), QStringLiteral("Signal %1").arg(id), Unit::DEGREE_CELSIUS, QColor(Qt::red), 1,
                         UserLevel::BASIC, 0.0f, 100.0f, 0, SignalType(), {}, false, false, {}, {}, {}, {});
}

// Answers every signal it is asked for; the default delay of a type is type * 100 + signal, and
// ten times that for the second delay. Everything else is the real repository's, unwired.
class ConfigurationStandIn : public base::connection::databaseconnection::SqlConfigurationDatabaseConnection
{
public:
    ConfigurationStandIn() : SqlConfigurationDatabaseConnection(nullptr) {}

    QMap<int, domain::types::ChamberSignal> getChamberSignals(const QList<domain::types::SignalId>& ids) override
    {
        QMap<int, domain::types::ChamberSignal> found;
        for (const domain::types::SignalId& id : ids)
            found.insert(id.getId(), chamberSignal(id.getId()));
        return found;
    }
    int getChamberSignalDelay(const domain::types::ChamberTypeId& id, const domain::types::SignalId& signal,
                              bool second) override
    {
        const int delay = static_cast<int>(id.getTypeId()) * 100 + signal.getId();
        return second ? delay * 10 : delay;
    }
};

// Chamber-specific delays, keyed by (chamber, signal) and whether the first delay is meant.
class ChamberStandIn : public base::connection::databaseconnection::SqlChamberDatabaseConnection
{
public:
    ChamberStandIn() : SqlChamberDatabaseConnection(nullptr) {}

    using Key = QPair<QPair<int, int>, bool>;

    QList<QSharedPointer<domain::types::ChamberData>> getAllChamberData(bool) override { return {}; }
    int getChamberSignalDelayInSeconds(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                                       bool first) override
    {
        return delays_.value({{id.getId(), signal.getId()}, first}, 0);
    }
    bool hasChamberSignalDelay(const domain::types::ChamberId& id, const domain::types::SignalId& signal,
                               bool first) override
    {
        return delays_.contains({{id.getId(), signal.getId()}, first});
    }

    QMap<Key, int> delays_;
};

} // namespace quorin::tests
