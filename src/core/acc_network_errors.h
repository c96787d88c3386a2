#pragma once

#include <QString>

#include <exception>

// Short texts for failures that are not an answer of the service.
//
// Pages catch AccApiException first and show its message(); every other
// failure of a request is shown as AccNetworkErrors::friendlyMessage(error):
//
//     try { ... co_await api.something(); }
//     catch (const AccApiException &e) { show(e.message()); }
//     catch (const std::exception &e) { show(AccNetworkErrors::friendlyMessage(e)); }
class AccNetworkErrors
{
public:
    // A TLS handshake failure, an unreachable service and a time-out get fixed
    // texts; anything else shows its own text, cut to 220 characters and "…".
    static QString friendlyMessage(const std::exception &error);

    // The text a page shows for any failure it caught: the message() of an
    // AccApiException, friendlyMessage() of any other exception, and the
    // unknown-failure text for anything that is not an exception. None gives "".
    //
    //     } catch (...) { show(AccNetworkErrors::failureText(std::current_exception())); }
    static QString failureText(std::exception_ptr failure);

    static constexpr int kMaxTextLength = 220;
};
