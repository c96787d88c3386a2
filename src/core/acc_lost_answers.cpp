/*
 * Announces lost writes through a signal of one shared object, created on first use.
 */
#include "core/acc_lost_answers.h"

AccLostAnswers *AccLostAnswers::instance()
{
    static AccLostAnswers lost;
    return &lost;
}

void AccLostAnswers::noteLostWrite()
{
    Q_EMIT instance()->writeLost();
}
