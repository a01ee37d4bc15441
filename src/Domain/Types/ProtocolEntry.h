#pragma once

#include "Domain/Types/UserId.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace quorin::domain::types {

// One entry of the audit log: what happened, with which values, done by whom.
class ProtocolEntry
{
public:
    ProtocolEntry() = default;
    ProtocolEntry(const QDateTime& creationTime, const QString& description, const QList<QVariant>& arguments,
                  const UserId& userId, const QString& userName);

    QDateTime getCreationTime() const { return creationTime_; }
    QString getRawDescription() const { return description_; }
    QList<QVariant> getArguments() const { return arguments_; }
    UserId getUserId() const { return userId_; }
    QString getUserName() const { return userName_; }
    void setUserName(const QString& userName) { userName_ = userName; }

    // The translated description with the (translated) arguments filled in.
    QString getDescription() const;
    // An argument written as "tr(text)" is translated; any other argument stays as it is.
    static QString translateArgument(const QString& argument);

    friend bool operator==(const ProtocolEntry& lhs, const ProtocolEntry& rhs);
    friend bool operator!=(const ProtocolEntry& lhs, const ProtocolEntry& rhs) { return !(lhs == rhs); }

private:
    QDateTime creationTime_;
    QString description_;
    QList<QVariant> arguments_;
    UserId userId_;
    QString userName_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProtocolEntry)
