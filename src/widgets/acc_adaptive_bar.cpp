/*
 * Hands two groups of controls to a wrap layout that places them, and paints an optional
 * background behind them.
 */
#include "widgets/acc_adaptive_bar.h"

#include "theme/acc_colors.h"
#include "widgets/acc_wrap_layout.h"

#include <QPainter>

AccAdaptiveBar::AccAdaptiveBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accAdaptiveBar"));
    m_layout = new AccWrapLayout(8, 8, this);
    m_layout->setCentredInLine(true);
    m_layout->setSingleRowFrom(singleRowFrom);
}

void AccAdaptiveBar::setGroups(const QList<QWidget *> &leading, const QList<QWidget *> &trailing)
{
    // takeAt passes the layout item to the caller, so it is deleted here; the widget it held is
    // not deleted with it.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    for (QWidget *widget : leading)
        m_layout->addWidget(widget);
    for (QWidget *widget : trailing)
        m_layout->addTrailingWidget(widget);
}

void AccAdaptiveBar::setPadding(const QMargins &padding)
{
    m_layout->setContentsMargins(padding);
}

void AccAdaptiveBar::setDecoration(std::optional<AccBarDecoration> decoration)
{
    m_decoration = decoration;
    update();
}

void AccAdaptiveBar::paintEvent(QPaintEvent *)
{
    if (!m_decoration)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), AccColors::color(m_decoration->fill));
    // Drawn after the fill, which would otherwise cover it. In a bar 40 high the line is the pixel
    // row at y = 39.
    if (m_decoration->bottomLine)
        painter.fillRect(QRect(0, height() - 1, width(), 1), AccColors::color(*m_decoration->bottomLine));
}
