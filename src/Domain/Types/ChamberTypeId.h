#pragma once

#include <QMetaType>
#include <QHashFunctions>
#include <QtGlobal>

namespace quorin::domain::types {

// A chamber type of the configuration database together with one of its additional infos;
// 0 in either part means none (stored as NULL). The empty chamber type, which a failed read
// hands out, is the default one: type 0, which no row of the configuration database carries.
class ChamberTypeId
{
public:
    constexpr ChamberTypeId() = default;
    constexpr explicit ChamberTypeId(quint64 typeId, quint64 additionalInfoId = 0)
        : typeId_(typeId), additionalInfoId_(additionalInfoId) {}

    constexpr quint64 getTypeId() const { return typeId_; }
    constexpr quint64 getAdditionalInfoId() const { return additionalInfoId_; }
    constexpr bool isEmpty() const { return typeId_ == 0; }
    void setTypeId(quint64 typeId) { typeId_ = typeId; }
    void setAdditionalInfoId(quint64 additionalInfoId) { additionalInfoId_ = additionalInfoId; }

    friend constexpr bool operator==(const ChamberTypeId& lhs, const ChamberTypeId& rhs)
    {
        return lhs.typeId_ == rhs.typeId_ && lhs.additionalInfoId_ == rhs.additionalInfoId_;
    }
    friend constexpr bool operator!=(const ChamberTypeId& lhs, const ChamberTypeId& rhs) { return !(lhs == rhs); }
    friend constexpr bool operator<(const ChamberTypeId& lhs, const ChamberTypeId& rhs)
    {
        return lhs.typeId_ != rhs.typeId_ ? lhs.typeId_ < rhs.typeId_ : lhs.additionalInfoId_ < rhs.additionalInfoId_;
    }
    friend uint qHash(const ChamberTypeId& id, uint seed = 0)
    {
        return ::qHash(id.typeId_, seed) ^ ::qHash(id.additionalInfoId_, seed + 1);
    }

private:
    quint64 typeId_ = 0;
    quint64 additionalInfoId_ = 0;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ChamberTypeId)
