#pragma once

#include <QMetaType>
#include <QHashFunctions>
#include <QtGlobal>

namespace quorin::domain::types {

// Row id of table application_alarm with a one-byte flag beside it; both take part in
// equality, ordering goes by the id first.
class AlarmId
{
public:
    constexpr AlarmId() = default;
    constexpr explicit AlarmId(qint32 id, quint8 flag = 0) : id_(id), flag_(flag) {}

    constexpr qint32 getId() const { return id_; }
    constexpr quint8 getFlag() const { return flag_; }
    void setId(qint32 id) { id_ = id; }
    void setFlag(quint8 flag) { flag_ = flag; }

    friend constexpr bool operator==(const AlarmId& lhs, const AlarmId& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.flag_ == rhs.flag_;
    }
    friend constexpr bool operator!=(const AlarmId& lhs, const AlarmId& rhs) { return !(lhs == rhs); }
    friend constexpr bool operator<(const AlarmId& lhs, const AlarmId& rhs)
    {
        return lhs.id_ != rhs.id_ ? lhs.id_ < rhs.id_ : lhs.flag_ < rhs.flag_;
    }
    friend constexpr bool operator>(const AlarmId& lhs, const AlarmId& rhs) { return rhs < lhs; }
    friend uint qHash(const AlarmId& id, uint seed = 0) { return ::qHash(id.id_, seed) ^ id.flag_; }

private:
    qint32 id_ = -1;
    quint8 flag_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::AlarmId)
