/*
 * SecurityQuestionAnswer holds a question id with the hash and salt of the answer as raw bytes. It
 * has no setters, so it is fixed once constructed.
 */
#pragma once

#include <QByteArray>
#include <QMetaType>

namespace quorin::domain::types {

// A user's answer to one security question, kept only as a salted hash.
class SecurityQuestionAnswer
{
public:
    // A default answer has question id -1 and an empty hash and salt.
    SecurityQuestionAnswer() = default;
    SecurityQuestionAnswer(int questionId, const QByteArray& answerHash, const QByteArray& answerSalt)
        : questionId_(questionId), answerHash_(answerHash), answerSalt_(answerSalt) {}

    int getQuestionId() const { return questionId_; }
    QByteArray getAnswerHash() const { return answerHash_; }
    QByteArray getAnswerSalt() const { return answerSalt_; }

    // Compares the stored bytes, so the same answer hashed with two different salts gives two
    // unequal objects.
    friend bool operator==(const SecurityQuestionAnswer& lhs, const SecurityQuestionAnswer& rhs)
    {
        return lhs.questionId_ == rhs.questionId_ && lhs.answerHash_ == rhs.answerHash_
            && lhs.answerSalt_ == rhs.answerSalt_;
    }
    friend bool operator!=(const SecurityQuestionAnswer& lhs, const SecurityQuestionAnswer& rhs)
    {
        return !(lhs == rhs);
    }

private:
    int questionId_ = -1;
    QByteArray answerHash_;
    QByteArray answerSalt_;
};

} // namespace quorin::domain::types

// Lets a SecurityQuestionAnswer be held in a QVariant.
Q_DECLARE_METATYPE(quorin::domain::types::SecurityQuestionAnswer)
