#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// Readers for columns that may be NULL: the driver hands NULL over as an empty string-typed
// variant, so an empty text counts as missing and yields the default.
namespace quorin::base::connection::databaseconnection::sqlhelper {

bool isSqlValueValid(const QVariant& v);
QVariant readSqlValue(const QVariant& v, const QVariant& defaultValue);
QString readStringSqlValue(const QVariant& v, const QString& defaultValue);
int readIntSqlValue(const QVariant& v, int defaultValue);
unsigned int readUIntSqlValue(const QVariant& v, unsigned int defaultValue);
float readFloatSqlValue(const QVariant& v, float defaultValue);
bool readBoolSqlValue(const QVariant& v, bool defaultValue);
QDateTime readDateTimeSqlValue(const QVariant& v, const QDateTime& defaultValue);
QTime readTimeSqlValue(const QVariant& v, const QTime& defaultValue);

} // namespace quorin::base::connection::databaseconnection::sqlhelper
