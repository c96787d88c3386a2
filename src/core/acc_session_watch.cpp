/*
 * Keeps one flag for the whole run and announces its changes.
 */
#include "core/acc_session_watch.h"

AccSessionWatch *AccSessionWatch::instance()
{
    static AccSessionWatch watch;
    return &watch;
}

bool AccSessionWatch::refused()
{
    return instance()->m_refused;
}

void AccSessionWatch::noteSignedAnswer(int status)
{
    set(status == 401);
    // Two 401 answers in a row give one changed() but two callRefused().
    if (status == 401)
        Q_EMIT instance()->callRefused();
}

void AccSessionWatch::renew()
{
    set(false);
    Q_EMIT instance()->renewed();
}

void AccSessionWatch::clear()
{
    set(false);
}

void AccSessionWatch::set(bool refused)
{
    AccSessionWatch *watch = instance();
    if (watch->m_refused == refused)
        return;
    // Stored before the signal, so that slots reading refused() get the new value.
    watch->m_refused = refused;
    Q_EMIT watch->changed(refused);
}
