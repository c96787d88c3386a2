/*
 * Creates one runner, shares it with the button base class, passes the runner's change signal on
 * as its own and answers running queries from it.
 */
#include "widgets/acc_action_bar.h"

#include <QWidget>

AccActionBar::AccActionBar(QWidget *owner, AccHost *host, QWidget *buttonsParent)
    : AccActionBar(new AccActionRunner(owner, host), buttonsParent ? buttonsParent : owner)
{
}

AccActionBar::AccActionBar(AccActionRunner *runner, QWidget *buttonsParent)
    : AccActionButtons(runner, buttonsParent), m_runner(runner)
{
    connect(m_runner, &AccActionRunner::changed, this, &AccActionBar::changed);
}

bool AccActionBar::isRunning(const QString &key) const
{
    return m_runner->isRunning(key);
}
