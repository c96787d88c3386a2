#pragma once

#include <QObject>

// Whether the service has forgotten the session the program signs its calls
// with: the last signed call was answered 401. A signed call answered
// otherwise, and every new token (a sign-in or a sign-out), clears it. A
// failure shown while it holds cannot be mended by a retry: the shell offers
// the sign-in over its pages, and the failure cards offer it beside Retry.
class AccSessionWatch : public QObject
{
    Q_OBJECT

public:
    // The watch of the run, for its signal.
    static AccSessionWatch *instance();

    static bool refused();
    // The status of the answer to a signed call.
    static void noteSignedAnswer(int status);
    static void clear();
    // The person whose session had ended signed in again over the work
    // (not another person): the reads that failed for the ended session may
    // be made again (a write is never sent again by itself).
    static void renew();

Q_SIGNALS:
    // refused() changed.
    void changed(bool refused);
    // A signed call was answered 401: each time, refused() or not already.
    void callRefused();
    // See renew().
    void renewed();

private:
    static void set(bool refused);

    bool m_refused = false;
};
