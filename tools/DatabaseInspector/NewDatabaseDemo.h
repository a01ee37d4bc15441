#pragma once

// A fresh start through the layer: a chamber and a recording with a few record sets stored in a
// new database and read back.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QTextStream>

class NewDatabaseDemo
{
public:
    // What was stored and read back goes to `out`, a step that failed to `errors`.
    NewDatabaseDemo(quorin::base::connection::databaseconnection::DatabaseConnection& facade, QTextStream& out,
                    QTextStream& errors);

    // False, with the reason printed, when a step fails.
    bool run();

private:
    static constexpr int recordsetCount_ = 5;
    bool fail(const QString& step);

    quorin::base::connection::databaseconnection::DatabaseConnection& facade_;
    QTextStream& out_;
    QTextStream& errors_;
};
