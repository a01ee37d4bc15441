#pragma once

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// The message a program section announces when it is reached; empty for none.
class ProgramSectionEvent
{
public:
    ProgramSectionEvent() = default;
    explicit ProgramSectionEvent(const QString& message) : message_(message) {}

    QString getMessage() const { return message_; }
    bool isEmpty() const { return message_.isEmpty(); }

    friend bool operator==(const ProgramSectionEvent& lhs, const ProgramSectionEvent& rhs)
    {
        return lhs.message_ == rhs.message_;
    }
    friend bool operator!=(const ProgramSectionEvent& lhs, const ProgramSectionEvent& rhs) { return !(lhs == rhs); }

private:
    QString message_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramSectionEvent)
