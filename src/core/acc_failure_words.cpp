#include "core/acc_failure_words.h"

#include <utility>

namespace {

std::function<QString(AccFailureWords::Word)> &wording()
{
    static std::function<QString(AccFailureWords::Word)> current;
    return current;
}

QString english(AccFailureWords::Word word)
{
    switch (word) {
    case AccFailureWords::Word::sessionEnded:
        return QStringLiteral("Your session has ended. Sign in again to go on; your open work is kept.");
    case AccFailureWords::Word::outcomeUnknown:
        return QStringLiteral("The connection was lost before the answer. The document may have been saved: "
                              "check the list before trying again.");
    }
    return {};
}

} // namespace

QString AccFailureWords::text(Word word)
{
    return wording() ? wording()(word) : english(word);
}

void AccFailureWords::setWording(std::function<QString(Word word)> wording)
{
    ::wording() = std::move(wording);
}
