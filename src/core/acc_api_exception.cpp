/*
 * Works out the text for a refused answer once, when the exception is built, from its status and
 * decoded body. The body's "message" wins, then its "errors" map, then a worded fallback; texts
 * taken from the body pass through sanitizeMessage() on the way. The accessors afterwards read
 * what was stored, except that an ended session is worded at each call of message().
 */
#include "core/acc_api_exception.h"

#include "core/acc_failure_words.h"
#include "core/acc_json_coercion.h"
#include "core/acc_text_limits.h"

#include <utility>

namespace {

// Keeps a text's own case and inner spacing; only the ends are trimmed. A text of exactly
// kMaxMessageLength characters still passes.
QString sanitizeMessage(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return AccFailureWords::text(AccFailureWords::Word::unknownError);
    const QString lower = trimmed.toLower();
    if (lower.contains(QLatin1String("<!doctype")) || lower.contains(QLatin1String("<html"))
        || lower.contains(QLatin1String("bot verification")) || lower.contains(QLatin1String("captcha"))
        || accCharacterCount(trimmed) > AccApiException::kMaxMessageLength)
        return AccFailureWords::text(AccFailureWords::Word::invalidAnswer);
    return trimmed;
}

QString jsonText(const AccJson &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // The replace handler matters: by default dump() throws on invalid UTF-8, which here would
    // escape while the exception is being built.
    return QString::fromStdString(value.dump(-1, ' ', false, AccJson::error_handler_t::replace));
}

QString messageOf(qint64 status, const AccJsonObject &body)
{
    const auto message = body.find("message");
    if (message != body.end() && message->second.is_string()) {
        const QString trimmed = jsonText(message->second).trimmed();
        if (!trimmed.isEmpty()) {
            // The client's own texts for an answer that is no JSON carry
            // the status already: it shows once.
            const QString code = QStringLiteral("(%1)").arg(status);
            // With status 502, "Down" becomes "[502] Down", while "Down (502)" stays as it is. The
            // prefix is added before sanitizeMessage() runs, so it counts towards the length
            // limit.
            if (status < 500 || trimmed.contains(code))
                return sanitizeMessage(trimmed);
            return sanitizeMessage(QLatin1Char('[') + QString::number(status) + QLatin1String("] ") + trimmed);
        }
    }

    const auto errors = body.find("errors");
    if (errors != body.end() && errors->second.is_object()) {
        // Empty lists and values that are neither list nor text are passed over; the first other
        // entry decides, even when it is blank.
        for (const auto &entry : errors->second.items()) {
            const AccJson &value = entry.value();
            if (value.is_array() && !value.empty())
                return sanitizeMessage(jsonText(value.front()));
            if (value.is_string())
                return sanitizeMessage(jsonText(value));
        }
    }

    return AccFailureWords::text(AccFailureWords::Word::error, int(status));
}

} // namespace

// Members are initialised in declaration order, so m_message must stay declared after m_statusCode
// and m_body, and m_what after m_message. For an ended session what() still gives the text drawn
// from the answer, unlike message().
AccApiException::AccApiException(qint64 statusCode, AccJsonObject body, bool sessionEnded)
    : m_statusCode(statusCode),
      m_body(std::move(body)),
      m_sessionEnded(sessionEnded),
      m_message(messageOf(m_statusCode, m_body)),
      m_what(m_message.toUtf8())
{
}

QString AccApiException::message() const
{
    return m_sessionEnded ? AccFailureWords::text(AccFailureWords::Word::sessionEnded) : m_message;
}

const char *AccApiException::what() const noexcept
{
    return m_what.constData();
}

std::optional<QString> AccApiException::fieldError(std::string_view field) const
{
    const AccJsonObject *errors = asMap(m_body, "errors");
    const AccJson *entries = errors ? accJsonFind(*errors, field) : nullptr;
    if (!entries || !entries->is_array() || entries->empty())
        return std::nullopt;
    const std::optional<QString> first = asString(entries->front());
    if (!first || first->trimmed().isEmpty())
        return std::nullopt;
    // Trimming only decides whether the entry is blank; it is returned with its spaces.
    return first;
}

std::optional<AccApiException> accApiRefusal(std::exception_ptr failure)
{
    if (!failure)
        return std::nullopt;
    try {
        // An exception_ptr can only be examined by rethrowing it. The refusal is returned as a
        // copy, so it outlives the handler.
        std::rethrow_exception(failure);
    } catch (const AccApiException &refusal) {
        return refusal;
    } catch (...) {
    }
    return std::nullopt;
}
