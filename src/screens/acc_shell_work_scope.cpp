/*
 * Links a hosted page to the shell's bookkeeping: a widget inside the page climbs its parents to
 * the nearest scope, which passes the report on through a callback together with its own page key.
 */
#include "screens/acc_shell_work_scope.h"

#include <QVBoxLayout>

#include <utility>

AccShellWorkScope::AccShellWorkScope(QString navKey, SetWorkActive setWorkActive, QWidget *parent)
    : QWidget(parent)
    , m_navKey(std::move(navKey))
    , m_setWorkActive(std::move(setWorkActive))
{
    setObjectName(QStringLiteral("shell_alive_") + m_navKey);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void AccShellWorkScope::setPage(QWidget *page)
{
    m_page = page;
    if (!page)
        return;
    if (page->parentWidget() != this)
        page->setParent(this);
    layout()->addWidget(page);
    // Changing a widget's parent hides it, so the page must be shown explicitly.
    page->show();
}

void AccShellWorkScope::setWorkActive(bool active, const QString &title)
{
    if (m_setWorkActive)
        m_setWorkActive(m_navKey, active, title);
}

AccShellWorkScope *AccShellWorkScope::maybeOf(const QWidget *widget)
{
    // The search starts at the widget itself, so a scope passed in finds itself; a null widget
    // yields null.
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (const auto *scope = qobject_cast<const AccShellWorkScope *>(at))
            return const_cast<AccShellWorkScope *>(scope);
    }
    return nullptr;
}

void AccShellWorkScope::setActive(const QWidget *widget, bool active)
{
    if (AccShellWorkScope *scope = maybeOf(widget))
        scope->setWorkActive(active);
}
