#pragma once

#include <QString>

#include <exception>

// Short texts for failures that are not an answer of the service.
//
// A page shows any failure it caught through accErrorText (core/acc_async.h):
// the message() of an AccApiException, friendlyMessage() of anything else.
class AccNetworkErrors
{
public:
    // A write whose answer was lost, a TLS handshake failure, an unreachable
    // service and a time-out get the program's own texts in the interface
    // language (AccFailureWords); anything else shows its own text, cut to 220
    // characters and "…".
    static QString friendlyMessage(const std::exception &error);

    static constexpr int kMaxTextLength = 220;
};
