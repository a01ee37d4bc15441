/*
 * RecordsetComment records who commented on which record set, when, and with what text. It counts
 * as valid only when the creation time, the record set and the user are all set.
 */
#pragma once

#include "Domain/Types/RecordsetId.h"
#include "Domain/Types/UserId.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace quorin::domain::types {

// A user's remark on one record set.
class RecordsetComment
{
public:
    // A default comment has a null creation time and so is never valid.
    RecordsetComment() = default;
    RecordsetComment(const QDateTime& creationTime, const UserId& userId, const RecordsetId& recordsetId,
                     const QString& text)
        : creationTime_(creationTime), userId_(userId), recordsetId_(recordsetId), text_(text) {}

    QDateTime getCreationTime() const { return creationTime_; }
    UserId getUserId() const { return userId_; }
    RecordsetId getRecordsetId() const { return recordsetId_; }
    QString getText() const { return text_; }
    // The only field that can change after construction.
    void setRecordsetId(const RecordsetId& recordsetId) { recordsetId_ = recordsetId; }

    // The text is not checked. For example, a comment with a valid time, record set id 5, user id
    // 3 and empty text is valid, while one with record set id 0 is not.
    bool isValid() const
    {
        return creationTime_.isValid() && recordsetId_.getId() >= 1 && userId_.getId() != 0;
    }

    // The text takes part, so two comments from the same user at the same time on the same record
    // set differ if their texts differ.
    friend bool operator==(const RecordsetComment& lhs, const RecordsetComment& rhs)
    {
        return lhs.creationTime_ == rhs.creationTime_ && lhs.userId_ == rhs.userId_
            && lhs.recordsetId_ == rhs.recordsetId_ && lhs.text_ == rhs.text_;
    }
    friend bool operator!=(const RecordsetComment& lhs, const RecordsetComment& rhs) { return !(lhs == rhs); }

private:
    QDateTime creationTime_;
    UserId userId_;
    RecordsetId recordsetId_;
    QString text_;
};

} // namespace quorin::domain::types

Q_DECLARE_METATYPE(quorin::domain::types::RecordsetComment)
