/*
 * Words the program's own failures, in English unless a wording function has been set. text() asks
 * that function first, falls back to the built-in English when it gives nothing, and only then
 * fills in the status, so both sources share the same placeholder. The function is one setting for
 * the whole program, and a change shows from the next call of text().
 */
#include "core/acc_failure_words.h"

#include <QLatin1String>

#include <utility>

namespace {

std::function<QString(AccFailureWords::Word)> &wording()
{
    // Being local, it is constructed on first use, so a call made during the start-up of other
    // static objects finds it ready.
    static std::function<QString(AccFailureWords::Word)> current;
    return current;
}

QString english(AccFailureWords::Word word)
{
    using Word = AccFailureWords::Word;
    // Without a default case, compilers can warn when a new word has no English text.
    switch (word) {
    case Word::sessionEnded:
        return QStringLiteral("Your session has ended. Sign in again to go on; your open work is kept.");
    case Word::outcomeUnknown:
        return QStringLiteral("The connection was lost before the answer. The document may have been saved: "
                              "check the list before trying again.");
    case Word::handshake:
        return QStringLiteral("Could not connect to the service. Check the internet and try again.");
    case Word::unreachable:
        return QStringLiteral("The service cannot be reached. Check the internet connection.");
    case Word::timeout:
        return QStringLiteral("The connection to the service timed out. Try again.");
    case Word::blocked:
        return QStringLiteral("Could not connect to the service — a protection layer (such as Cloudflare) may be "
                              "blocking the program's requests. Use the local address (XAMPP) or ask the site's "
                              "administrator to allow API requests.");
    case Word::serviceError:
        return QStringLiteral("Service error ({status})");
    case Word::refused:
        return QStringLiteral("The service refused the request ({status}) — check the sign-in or the API "
                              "permissions");
    case Word::unexpectedAnswer:
        return QStringLiteral("Unexpected answer from the service ({status})");
    case Word::invalidAnswer:
        return QStringLiteral("Could not connect to the service — the answer is not valid. Check the API address "
                              "or the protection settings.");
    case Word::unknownError:
        return QStringLiteral("Unknown error");
    case Word::error:
        return QStringLiteral("Error ({status})");
    case Word::exportInvalid:
        return QStringLiteral("Invalid answer from the service while exporting");
    }
    return {};
}

} // namespace

QString AccFailureWords::text(Word word, int status)
{
    // An unset std::function tests false and must not be called, since calling it throws
    // std::bad_function_call.
    QString text = wording() ? wording()(word) : QString();
    if (text.isEmpty())
        text = english(word);
    // The default of -1 means no status and leaves any placeholder in place; 0 counts as a status.
    // For example, Word::error with 404 reads "Error (404)" in English.
    if (status >= 0)
        text.replace(QLatin1String("{status}"), QString::number(status));
    return text;
}

// The parameter hides the function of the same name, hence the leading :: in the body.
void AccFailureWords::setWording(std::function<QString(Word word)> wording)
{
    ::wording() = std::move(wording);
}
