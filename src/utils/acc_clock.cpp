/*
 * Keeps one replaceable time source in a function-local static, created on first use; while it is
 * empty, now reads the system clock.
 */
#include "utils/acc_clock.h"

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> replaced;
    return replaced;
}

} // namespace

QDateTime AccClock::now()
{
    const auto &replaced = source();
    return replaced ? replaced() : QDateTime::currentDateTime();
}

void AccClock::set(std::function<QDateTime()> replaced)
{
    source() = std::move(replaced);
}
