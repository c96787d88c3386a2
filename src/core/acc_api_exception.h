#pragma once

#include "core/acc_json.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <string_view>

// A request the service (or the client on its behalf) refused: the HTTP status
// and the decoded answer. Raised by AccApiClient only. Pages show message().
class AccApiException : public std::exception
{
public:
    // `sessionEnded`: the answer refused the token of a signed call (401).
    AccApiException(qint64 statusCode, AccJsonObject body, bool sessionEnded = false);

    qint64 statusCode() const { return m_statusCode; }
    const AccJsonObject &body() const { return m_body; }
    // The service no longer knows the session the call was signed with: a
    // new sign-in mends it, a retry does not.
    bool sessionEnded() const { return m_sessionEnded; }

    // The text to show: for an ended session, the program's own text in the
    // interface language (AccFailureWords); else the service's "message"
    // (behind "[status] " for a status of 500 or more), else the first usable
    // entry of its "errors" map, else "خطأ (status)". Markup, bot checks and
    // texts over 280 characters are replaced by a fixed text.
    QString message() const;
    QString toString() const { return message(); }
    const char *what() const noexcept override;
    // The first entry of the answer's "errors"."<field>" list, as text; none
    // when there is none or it is blank.
    std::optional<QString> fieldError(std::string_view field) const;

    static constexpr int kMaxMessageLength = 280;

private:
    qint64 m_statusCode;
    AccJsonObject m_body;
    bool m_sessionEnded;
    QString m_message;
    QByteArray m_what;
};

// The refusal of the service that `failure` holds; none for any other failure
// (or none). For a failure callback that reads the service's answer:
//
//     [this](std::exception_ptr failure) {
//         if (const std::optional<AccApiException> refusal = accApiRefusal(failure))
//             showOnField(refusal->fieldError("code"));
//     }
std::optional<AccApiException> accApiRefusal(std::exception_ptr failure);
