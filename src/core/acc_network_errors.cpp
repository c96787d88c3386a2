/*
 * Sorts a caught failure into one of four fixed texts, by its exception type, its network code or
 * phrases in its own text, and falls back to that text cut short.
 */
#include "core/acc_network_errors.h"

#include "core/acc_api_exception.h"
#include "core/acc_failure_words.h"
#include "core/acc_text_limits.h"
#include "core/acc_transport_exception.h"

namespace {

bool isUnreachable(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return true;
    default:
        return false;
    }
}

} // namespace

QString AccNetworkErrors::friendlyMessage(const std::exception &error)
{
    // Tested before the text is looked at, so a lost write is reported as one even if its text
    // also speaks of a time-out.
    if (dynamic_cast<const AccOutcomeUnknownException *>(&error))
        return AccFailureWords::text(AccFailureWords::Word::outcomeUnknown);
    const auto *transport = dynamic_cast<const AccTransportException *>(&error);
    const QString text = transport ? transport->text() : QString::fromUtf8(error.what());
    const auto *network = dynamic_cast<const AccNetworkException *>(&error);
    // A failure without a network code counts as NoError, which matches none of the tests below,
    // so only its text can sort it.
    const auto code = network ? network->code() : QNetworkReply::NoError;

    if (code == QNetworkReply::SslHandshakeFailedError || text.contains(QLatin1String("HandshakeException")))
        return AccFailureWords::text(AccFailureWords::Word::handshake);
    if (isUnreachable(code) || text.contains(QLatin1String("Failed host lookup"))
        || text.contains(QLatin1String("Network is unreachable"))
        || text.contains(QLatin1String("Network unreachable")))
        return AccFailureWords::text(AccFailureWords::Word::unreachable);
    if (code == QNetworkReply::TimeoutError || text.contains(QLatin1String("Connection timed out")))
        return AccFailureWords::text(AccFailureWords::Word::timeout);
    // A text of 300 code points comes back as its first 220 and the ellipsis, 221 in all.
    return accCutText(text, kMaxTextLength);
}
