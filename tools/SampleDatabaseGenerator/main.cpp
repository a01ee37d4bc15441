// Writes product databases of old schema versions, with their configuration database, for the
// converter's tests and benchmarks.

#include "Base/Connection/SqlCipherDriver/SqlCipherDriverRegistration.h"
#include "GeneratorCommandLine.h"
#include "SampleDatabaseWriter.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The application object is created first because it is passed to GeneratorCommandLine::parse.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("SampleDatabaseGenerator"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    // The SQLCipher driver is registered before the writer opens any database file.
    quorin::base::connection::sqlcipherdriver::registerSqlCipherDriver();

    GeneratorOptions options;
    QString problem;
    if (!GeneratorCommandLine::parse(application, options, problem)) {
        QTextStream(stderr) << problem << '\n';
        return 1;
    }
    SampleDatabaseWriter writer(options);
    // The || stops at the first failure, so a failed product database leaves the configuration
    // database unwritten and prints no summary.
    if (!writer.writeProductDatabase() || !writer.writeConfigurationDatabase())
        return 1;
    QTextStream(stdout) << writer.summary() << '\n';
    return 0;
}
