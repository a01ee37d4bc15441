/*
 * Holds the stored fields of one program as a plain value type, with getters, setters and
 * field-by-field equality. The EnumValues specialisation ties the valid Type numbers to
 * INVALID_PROGRAM and NORM_PROGRAM as bounds for generic enum checks. Q_DECLARE_METATYPE lets a
 * ProgramData be carried inside a QVariant.
 */
#pragma once

#include "Domain/Types/ChamberTypeData.h"
#include "Domain/Types/EnumValues.h"
#include "Domain/Types/ProgramId.h"
#include "Domain/Types/UserId.h"

#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// A program a chamber of one type can run; its steps are kept apart (ProgramStep).
class ProgramData
{
public:
    // INVALID_PROGRAM and NORM_PROGRAM are the bounds named in the EnumValues specialisation
    // below. A type added after NORM_PROGRAM needs that upper bound moved as well.
    enum Type : int {
        INVALID_PROGRAM = -1,
        TIME_PROGRAM = 0,
        WEEK_PROGRAM = 1,
        NORM_PROGRAM = 2,
    };

    ProgramData() = default;
    ProgramData(const ProgramId& id, const QString& name, const UserId& userId, const QString& infoText, Type type,
                bool edited, const ChamberTypeData& chamberType)
        : id_(id), name_(name), userId_(userId), infoText_(infoText), type_(type), edited_(edited),
          chamberType_(chamberType) {}

    ProgramId getId() const { return id_; }
    QString getName() const { return name_; }
    UserId getUserId() const { return userId_; }
    QString getInfoText() const { return infoText_; }
    Type getType() const { return type_; }
    bool isEdited() const { return edited_; }
    ChamberTypeData getChamberType() const { return chamberType_; }

    void setId(const ProgramId& id) { id_ = id; }
    void setName(const QString& name) { name_ = name; }
    void setUserId(const UserId& userId) { userId_ = userId; }
    void setInfoText(const QString& infoText) { infoText_ = infoText; }
    void setType(Type type) { type_ = type; }
    void setEdited(bool edited) { edited_ = edited; }
    void setChamberType(const ChamberTypeData& chamberType) { chamberType_ = chamberType; }

    // Compares all seven fields, including the edited flag and the chamber type. Two copies that
    // differ only in edited_ are therefore unequal.
    friend bool operator==(const ProgramData& lhs, const ProgramData& rhs)
    {
        return lhs.id_ == rhs.id_ && lhs.name_ == rhs.name_ && lhs.userId_ == rhs.userId_
            && lhs.infoText_ == rhs.infoText_ && lhs.type_ == rhs.type_ && lhs.edited_ == rhs.edited_
            && lhs.chamberType_ == rhs.chamberType_;
    }
    friend bool operator!=(const ProgramData& lhs, const ProgramData& rhs) { return !(lhs == rhs); }

private:
    ProgramId id_;
    QString name_;
    UserId userId_;
    QString infoText_;
    // A default-constructed program is a TIME_PROGRAM, not INVALID_PROGRAM, with an empty name and
    // a default id.
    Type type_ = TIME_PROGRAM;
    bool edited_ = false;
    ChamberTypeData chamberType_;
};

// Names INVALID_PROGRAM as the lower bound, so -1 counts as one of the enumeration's values
// alongside the three real types.
template <>
struct EnumValues<ProgramData::Type>
    : EnumRange<ProgramData::Type, ProgramData::INVALID_PROGRAM, ProgramData::NORM_PROGRAM> {};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::ProgramData)
