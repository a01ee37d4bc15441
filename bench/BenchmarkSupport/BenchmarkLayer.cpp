/*
 * Builds the database layer the way the application does, and sets ready only if every opening
 * step succeeded.
 */
#include "BenchmarkLayer.h"

#include "BenchmarkDatabase.h"

#include <QUuid>

BenchmarkLayer::BenchmarkLayer(const QString& mainPath, const QString& configurationPath)
    : main(QStringLiteral("bench_main_") + QUuid::createUuid().toString(QUuid::Id128), nullptr),
      configuration(QStringLiteral("bench_configuration_") + QUuid::createUuid().toString(QUuid::Id128), nullptr),
      facade(false, nullptr)
{
    const QString& key = BenchmarkDatabase::key();
    // The && chain stops at the first failing step, so initialize() runs only after both files
    // opened and the dependencies were set.
    ready = main.openDatabase(mainPath, QString(), QString(), key)
        && configuration.openDatabase(configurationPath, QString(), QString(), key)
        && facade.setDependencies(&main, &configuration) && facade.initialize();
}
