/*
 * Declares a Qt test object with no test slots, so its GUI-less main runs no test functions.
 */
#include <QtTest>
class tst_SqlRecordingDatabaseConnection : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_SqlRecordingDatabaseConnection)
#include "tst_SqlRecordingDatabaseConnection.moc"
