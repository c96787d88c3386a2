/*
 * Places a form and a panel in one box layout, beside or under each other. Resizes and breakpoint
 * changes both lead to arrange, which turns the layout, while heightForWidth works out the height
 * for either placing from the same narrowAt test. The minimum height comes from that result.
 */
#include "widgets/acc_form_with_panel.h"

#include "theme/acc_breakpoints.h"

#include <QBoxLayout>

namespace {

int heightAt(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// The form's share of a row `width` wide: three fifths of what the gap leaves.
int formWidthIn(int width)
{
    // For a width of 714 the form gets (714 - 14) * 3 / 5 = 420, which leaves 280 for the panel.
    return (width - AccFormWithPanel::gap) * 3 / 5;
}

} // namespace

AccFormWithPanel::AccFormWithPanel(QWidget *parent) : QWidget(parent)
{
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(gap);
    // The window can cross a breakpoint while the body keeps its width, which resizeEvent would
    // not notice.
    AccBreakpoints::watch(this, [this](AccBreakpoints) { arrange(); });
}

void AccFormWithPanel::setParts(QWidget *form, QWidget *panel)
{
    m_form = form;
    m_panel = panel;
    // The form goes in first: arrange sets the stretches by index, 0 for the form and 1 for the
    // panel.
    m_columns->addWidget(m_form, 3, Qt::AlignTop);
    m_columns->addWidget(m_panel, 2, Qt::AlignTop);
}

bool AccFormWithPanel::narrowAt(int width) const
{
    return width < narrowBelow || AccBreakpoints::of(this).isNarrow();
}

bool AccFormWithPanel::isPanelBelow() const
{
    return m_columns->direction() == QBoxLayout::TopToBottom;
}

int AccFormWithPanel::heightForWidth(int width) const
{
    // Until setParts has run there is nothing to measure.
    if (!m_form || !m_panel)
        return 0;
    if (narrowAt(width))
        return heightAt(m_form, width) + gap + heightAt(m_panel, width);
    const int formWidth = formWidthIn(width);
    return qMax(heightAt(m_form, formWidth), heightAt(m_panel, width - gap - formWidth));
}

QSize AccFormWithPanel::minimumSizeHint() const
{
    const QSize least = QWidget::minimumSizeHint();
    return {least.width(), width() > 0 ? heightForWidth(width()) : least.height()};
}

void AccFormWithPanel::resizeEvent(QResizeEvent *event)
{
    arrange();
    QWidget::resizeEvent(event);
}

void AccFormWithPanel::arrange()
{
    const bool below = narrowAt(width());
    if (below == isPanelBelow())
        return;
    m_columns->setDirection(below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side the two share the width three to two; one under the other
    // each takes its own height.
    m_columns->setStretch(0, below ? 0 : 3);
    m_columns->setStretch(1, below ? 0 : 2);
    updateGeometry();
}
