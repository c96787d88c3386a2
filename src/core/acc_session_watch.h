#pragma once

// Whether the service has forgotten the session the program signs its calls
// with: the last signed call was answered 401. A signed call answered
// otherwise, and every new token (a sign-in or a sign-out), clears it. A
// failure shown while it holds cannot be mended by a retry, so the failure
// cards offer the sign-in beside it.
class AccSessionWatch
{
public:
    static bool refused();
    // The status of the answer to a signed call.
    static void noteSignedAnswer(int status);
    static void clear();
};
