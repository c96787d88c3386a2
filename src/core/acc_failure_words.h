#pragma once

#include <QString>

#include <functional>

// The failures the program words itself rather than repeating the service or
// the network stack. They are shown wherever a failure's text is (through
// AccApiException::message() and AccNetworkErrors::friendlyMessage()), in the
// interface language: the language layer gives the wording when it starts;
// before that, and in programs without it, they read in English.
//
// A word that names an answer's status holds "{status}" in its wording;
// text() puts the status there, so that it shows once.
class AccFailureWords
{
public:
    enum class Word
    {
        // A signed call answered 401: the service no longer knows the session.
        sessionEnded,
        // A write went out and its answer was lost (AccOutcomeUnknownException).
        outcomeUnknown,
        // No answer: the TLS handshake failed, the service cannot be reached,
        // the wait ran out.
        handshake,
        unreachable,
        timeout,
        // An answer that is no JSON: a protection layer's page, a service
        // error (5xx), a refusal (401/403), anything else.
        blocked,
        serviceError,
        refused,
        unexpectedAnswer,
        // An answer whose message is empty, markup or too long to be one.
        invalidAnswer,
        unknownError,
        // A failure answer without a message of its own.
        error,
        // An export answered with something other than the file.
        exportInvalid,
    };

    static QString text(Word word, int status = -1);
    // An empty function, or one that gives "" for a word, goes back to English.
    static void setWording(std::function<QString(Word word)> wording);
};
