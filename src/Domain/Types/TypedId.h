#pragma once

#include <QHashFunctions>
#include <QtGlobal>

namespace quorin::domain::types {

// Shared body of the identifier wrappers: each entity derives its own id type from
// this so that ids of different tables cannot be mixed up by the compiler.
template<typename Derived, typename T, T DefaultValue>
class TypedId
{
public:
    using ValueType = T;

    constexpr TypedId() = default;
    constexpr explicit TypedId(T id) : id_(id) {}

    constexpr T getId() const { return id_; }
    void setId(T id) { id_ = id; }

    friend constexpr bool operator==(const Derived& lhs, const Derived& rhs) { return lhs.id_ == rhs.id_; }
    friend constexpr bool operator!=(const Derived& lhs, const Derived& rhs) { return lhs.id_ != rhs.id_; }
    friend constexpr bool operator<(const Derived& lhs, const Derived& rhs) { return lhs.id_ < rhs.id_; }
    friend constexpr bool operator>(const Derived& lhs, const Derived& rhs) { return rhs.id_ < lhs.id_; }
    friend uint qHash(const Derived& id, uint seed = 0) { return ::qHash(id.id_, seed); }

private:
    T id_ = DefaultValue;
};

} // namespace quorin::domain::types
