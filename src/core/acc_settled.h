#pragma once

#include "core/acc_json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// How a write whose answer was lost (AccOutcomeUnknownException) stands once
// the service has been read again: the service holds it, it does not, or
// nobody can tell. An action declares what reads it (AccAction::settle); the
// kit's runner tells the user and goes on from it.
struct AccSettled
{
    enum class Outcome {
        // The service holds what the write would have made: the press goes
        // on as after its answer ("Saved as RCV-00022.").
        stored,
        // The service holds nothing of it: the next press sends it once.
        notStored,
        // Nobody can tell: the read failed, or several records match. The
        // next press asks first, naming them.
        unsure,
        // What the write changes has been read again and is shown as the
        // service holds it (a list reloaded); nothing more to tell apart.
        shown,
    };

    Outcome outcome = Outcome::unsure;
    // What the user knows the stored record by (its number, else its name),
    // or those of the records that may be it.
    QStringList numbers = {};
    // The text to tell in place of the kit's own for the outcome, as a label
    // key ("" for the kit's).
    QString textKey = {};
    // Stored: what follows once told, in place of what the write's answer
    // would have handed on (the form closing with the stored record). The
    // action's own `then` runs before it, as after any success.
    std::function<void()> then = {};
    // Nothing is told: what follows tells it where it stays in view (a
    // dialog that closes hands the text to the page behind it).
    bool quiet = false;
    // Stored, the write was the press's whole work: the action's `then`
    // follows. False: it was a step of it (the store before a post), and
    // only `then` above follows.
    bool finished = true;

    static AccSettled stored(QString number = {}, std::function<void()> then = {})
    {
        return {.outcome = Outcome::stored,
                .numbers = number.isEmpty() ? QStringList() : QStringList{std::move(number)},
                .then = std::move(then)};
    }
    static AccSettled notStored(QString textKey = {})
    {
        return {.outcome = Outcome::notStored, .textKey = std::move(textKey)};
    }
    static AccSettled unsure(QStringList numbers = {})
    {
        return {.outcome = Outcome::unsure, .numbers = std::move(numbers)};
    }
    static AccSettled shown() { return {.outcome = Outcome::shown}; }
};

// The body a form kept of its last write (AccJsonObject cannot be assigned
// again, so it is kept in an optional); empty when none was sent.
inline AccJsonObject accSent(const std::optional<AccJsonObject> &kept)
{
    return kept.value_or(AccJsonObject());
}
