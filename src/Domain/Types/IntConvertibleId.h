#pragma once

#include <QtGlobal>

namespace quorin::domain::types {

// Shared body of the ids that convert to and from a plain int in both directions
// (camera, control signal, controller address).
template<typename Derived>
class IntConvertibleId
{
public:
    constexpr IntConvertibleId() = default;
    constexpr IntConvertibleId(int id) : id_(id) {} // NOLINT: converting on purpose

    Derived& operator=(int id)
    {
        id_ = id;
        return static_cast<Derived&>(*this);
    }
    constexpr operator int() const { return id_; } // NOLINT: converting on purpose

    // The int overloads keep comparisons with plain numbers unambiguous.
    friend constexpr bool operator==(const Derived& lhs, const Derived& rhs) { return lhs.id_ == rhs.id_; }
    friend constexpr bool operator==(const Derived& lhs, int rhs) { return lhs.id_ == rhs; }
    friend constexpr bool operator!=(const Derived& lhs, const Derived& rhs) { return lhs.id_ != rhs.id_; }
    friend constexpr bool operator!=(const Derived& lhs, int rhs) { return lhs.id_ != rhs; }

private:
    int id_ = -1;
};

} // namespace quorin::domain::types
