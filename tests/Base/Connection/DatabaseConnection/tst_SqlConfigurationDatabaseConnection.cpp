/*
 * Declares a Qt test object with no test slots, so its GUI-less main runs no test functions.
 */
#include <QtTest>
class tst_SqlConfigurationDatabaseConnection : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_SqlConfigurationDatabaseConnection)
#include "tst_SqlConfigurationDatabaseConnection.moc"
