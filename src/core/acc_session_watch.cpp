#include "core/acc_session_watch.h"

#include <atomic>

namespace {

std::atomic_bool g_refused = false;

} // namespace

bool AccSessionWatch::refused()
{
    return g_refused;
}

void AccSessionWatch::noteSignedAnswer(int status)
{
    g_refused = status == 401;
}

void AccSessionWatch::clear()
{
    g_refused = false;
}
