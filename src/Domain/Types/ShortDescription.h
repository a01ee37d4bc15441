/*
 * ShortDescription keeps an untranslated pattern and the values to fill into it. toString
 * translates the pattern in the "AlarmShortDescription" context at call time and fills in the
 * arguments converted to strings. This way the stored text stays language-independent, and the
 * text is rendered in whatever translation is loaded when it is shown.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace quorin::domain::types {

// The short text of an alarm: a translatable pattern and the values filled into it.
class ShortDescription
{
public:
    ShortDescription() = default;
    // The arguments are stored as QVariant and are turned into strings only in toString.
    ShortDescription(const QString& text, const QList<QVariant>& arguments) : text_(text), arguments_(arguments) {}

    QString getText() const { return text_; }
    QList<QVariant> getArguments() const { return arguments_; }
    QString toString() const;

    // Compares the untranslated pattern and the raw arguments, never the translated text.
    friend bool operator==(const ShortDescription& lhs, const ShortDescription& rhs)
    {
        return lhs.text_ == rhs.text_ && lhs.arguments_ == rhs.arguments_;
    }
    friend bool operator!=(const ShortDescription& lhs, const ShortDescription& rhs) { return !(lhs == rhs); }

private:
    QString text_;
    QList<QVariant> arguments_;
};

} // namespace quorin::domain::types

// Lets a ShortDescription be held in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::ShortDescription)
