#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace quorin::domain::types {

// A feature a chamber type may carry (table options of the configuration database).
class ChamberOption
{
public:
    ChamberOption() = default;
    ChamberOption(const QString& name, bool fixed) : name_(name), fixed_(fixed) {}

    QString getName() const { return name_; }
    bool isFixed() const { return fixed_; }

    friend bool operator==(const ChamberOption& lhs, const ChamberOption& rhs)
    {
        return lhs.name_ == rhs.name_ && lhs.fixed_ == rhs.fixed_;
    }
    friend bool operator!=(const ChamberOption& lhs, const ChamberOption& rhs) { return !(lhs == rhs); }

    // Every option name a chamber type may carry.
    static const QStringList optionNames_;

private:
    QString name_;
    bool fixed_ = false;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberOption)
