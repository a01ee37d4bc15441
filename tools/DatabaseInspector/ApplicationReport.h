#pragma once

// What the application sees in a database, printed in a few short sections.

#include "Base/Connection/DatabaseConnection/DatabaseConnection.h"

#include <QTextStream>

class ApplicationReport
{
public:
    ApplicationReport(quorin::base::connection::databaseconnection::DatabaseConnection& facade, QTextStream& out);

    void printAll();
    void printChambers();
    void printRecordings();
    // The latest record set of `recording`, or of the largest recording when none is given.
    void printLatestValues(const quorin::domain::types::RecordingId& recording = {});
    void printUsers();
    void printAlarms();
    void printLogEntries();

private:
    // At most this many lines per list, so that a large database keeps the report short.
    static constexpr int linesPerList_ = 8;
    void printMore(int shown, int total);

    quorin::base::connection::databaseconnection::DatabaseConnection& facade_;
    QTextStream& out_;
};
