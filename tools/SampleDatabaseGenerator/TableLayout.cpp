/*
 * Derives a table's CREATE TABLE statement and column list at any schema version from a few full
 * texts. textOf picks the text in force at that version, and splitCreateText cuts it at the
 * top-level commas. A definition is kept only if its recorded version is not above the requested
 * one; constraints and unrecorded columns use the table's own version instead.
 */
#include "TableLayout.h"

namespace {

// A CREATE TABLE text cut into the part before the definitions, the column and constraint
// definitions as they are written (blanks kept), and the rest from the closing parenthesis on.
struct SplitCreateText
{
    QString head;
    QStringList definitions;
    QString tail;
};

SplitCreateText splitCreateText(const QString& text)
{
    SplitCreateText split;
    int depth = 0;
    QChar openQuote;
    int definitionStart = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, commas and parentheses are not structure, so a quoted name or string
        // literal never splits a definition.
        if (!openQuote.isNull()) {
            if (c == openQuote)
                openQuote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            openQuote = c;
        } else if (c == QLatin1Char('(')) {
            // Only the first opening parenthesis starts the definitions. Nested ones, as in
            // REFERENCES x(id), stay inside the current definition, because commas count only at
            // depth 1.
            if (++depth == 1) {
                split.head = text.left(i + 1);
                definitionStart = i + 1;
            }
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                split.definitions.append(text.mid(definitionStart, i - definitionStart));
                split.tail = text.mid(i);
                return split;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            split.definitions.append(text.mid(definitionStart, i - definitionStart));
            definitionStart = i + 1;
        }
    }
    // Without a balanced outer parenthesis, the whole text becomes the head, so createStatement
    // returns it unchanged and columnNames returns nothing.
    return {text, {}, {}};
}

// The column a definition declares; empty for table constraints, which never start with a quote.
QString definedColumn(const QString& definition)
{
    const QString trimmed = definition.trimmed();
    if (!trimmed.startsWith(QLatin1Char('"')))
        return {};
    return trimmed.mid(1, trimmed.indexOf(QLatin1Char('"'), 1) - 1);
}

} // namespace

TableLayout::TableLayout(const QString& name, int sinceVersion, const QString& createText)
    : name_(name), sinceVersion_(sinceVersion)
{
    createTexts_.insert(sinceVersion, createText);
}

TableLayout& TableLayout::withColumnSince(const QString& column, int version)
{
    columnSince_.insert(column, version);
    return *this;
}

TableLayout& TableLayout::withTextSince(int version, const QString& createText)
{
    createTexts_.insert(version, createText);
    return *this;
}

const QString& TableLayout::name() const
{
    return name_;
}

bool TableLayout::existsIn(int version) const
{
    return version >= sinceVersion_;
}

QString TableLayout::textOf(int version) const
{
    auto newest = createTexts_.upperBound(version);
    // upperBound finds the first text newer than the version, so the entry before it is the newest
    // one at or below it. With texts at 13 and 15, version 14 gets the 13 text and version 20 the
    // 15 text. Versions below every key fall back to the oldest text.
    return newest == createTexts_.cbegin() ? createTexts_.first() : (--newest).value();
}

bool TableLayout::isDefinitionIn(const QString& definition, int version) const
{
    // Constraints yield an empty column name, which has no entry, so they take the table's own
    // version, as unrecorded columns do.
    return columnSince_.value(definedColumn(definition), sinceVersion_) <= version;
}

QString TableLayout::createStatement(int version) const
{
    const SplitCreateText split = splitCreateText(textOf(version));
    QStringList kept;
    for (const QString& definition : split.definitions) {
        if (isDefinitionIn(definition, version))
            kept.append(definition);
    }
    // Definitions keep their own blanks, so a text without removals comes back byte for byte.
    return split.head + kept.join(QLatin1Char(',')) + split.tail;
}

QStringList TableLayout::columnNames(int version) const
{
    QStringList names;
    for (const QString& definition : splitCreateText(textOf(version)).definitions) {
        const QString column = definedColumn(definition);
        if (!column.isEmpty() && isDefinitionIn(definition, version))
            names.append(column);
    }
    return names;
}
