/*
 * Fills a wrap layout with the heading first, set to take the free width, and then the controls as
 * trailing widgets in the order given; without controls the heading stands alone.
 */
#include "widgets/acc_section_actions.h"

#include "widgets/acc_wrap_layout.h"

AccSectionActions::AccSectionActions(QWidget *title, const QList<QWidget *> &actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accSectionActions"));
    m_layout = new AccWrapLayout(8, 8, this);
    m_layout->setCentredInLine(true);
    m_layout->setSingleRowFrom(singleRowFrom);
    m_layout->addWidget(title);
    m_layout->setExpanding(title);
    for (QWidget *action : actions)
        m_layout->addTrailingWidget(action);
    // The first control follows the heading at the usual gap.
    if (!actions.isEmpty())
        m_layout->setRowGap(actions.first(), 8);
}
