#pragma once

#include <QString>

#include <functional>

// The failures the program words itself rather than repeating the service or
// the network stack. They are shown wherever a failure's text is (through
// AccApiException::message() and AccNetworkErrors::friendlyMessage()), in the
// interface language: the language layer gives the wording when it starts;
// before that, and in programs without it, they read in English.
class AccFailureWords
{
public:
    enum class Word
    {
        // A signed call answered 401: the service no longer knows the session.
        sessionEnded,
        // A write went out and its answer was lost (AccOutcomeUnknownException).
        outcomeUnknown,
    };

    static QString text(Word word);
    // An empty function goes back to English.
    static void setWording(std::function<QString(Word word)> wording);
};
