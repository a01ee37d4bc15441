#pragma once

// A fresh start through the layer: a chamber and a recording with a few record sets stored in a
// new database and read back.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QTextStream>

class NewDatabaseDemo
{
public:
    NewDatabaseDemo(quorin::base::connection::databaseconnection::DatabaseConnection& facade, QTextStream& out);

    // False, with the reason printed, when a step fails.
    bool run();

private:
    static constexpr int recordsetCount_ = 5;
    bool fail(const QString& step);

    quorin::base::connection::databaseconnection::DatabaseConnection& facade_;
    QTextStream& out_;
};
