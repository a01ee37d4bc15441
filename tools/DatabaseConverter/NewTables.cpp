/*
 * Lists the tables later schema versions brought, each with the last old version that lacks it,
 * and picks out the ones an old database of a given version must gain.
 */
#include "NewTables.h"

#include "Base/Connection/DatabaseConnection/Schema/TableTexts.h"

#include <QRegularExpression>

using quorin::base::connection::databaseconnection::TableTexts;

const QList<NewTable>& newTables()
{
    static const QList<NewTable> tables = {
        {4, TableTexts::userRecordingConfig()},
        {12, TableTexts::chamberHasSubscribedSignalUpToVersion12()},
        {14, TableTexts::mailRecipient()},
        {15, TableTexts::chamberHasSignalDelay()},
        {17, TableTexts::userHasSecurityQuestion()},
        {0, TableTexts::databaseVersionInfo()},
    };
    return tables;
}

QString createdTableName(const QString& createStatement)
{
    // An optional opening quote, then the name up to a quote, blank or parenthesis, so `create
    // table "t"(` gives t; text that does not match gives an empty name.
    static const QRegularExpression name(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+"?([^"\s(]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(createStatement).captured(1);
}

QList<NewTable> tablesAddedTo(int version)
{
    QList<NewTable> added;
    for (const NewTable& table : newTables()) {
        // The list order is kept. For example, version 13 gains the tables of 14, 15 and 17, and
        // the entry with 0 reaches only a version of 0 or below.
        if (version <= table.newestVersionWithout)
            added.append(table);
    }
    return added;
}
