/*
 * Lays two widgets out in one box layout and turns its direction as the row's width crosses
 * wideFrom. A resize drives it: arrange picks the direction for the new width, then the height
 * hint is taken again and passed on when it changed. Both size hints answer for the row's current
 * width, which the fixed vertical policy relies on.
 */
#include "widgets/acc_form_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

AccFormRow::AccFormRow(QWidget *first, QWidget *second, QWidget *parent) : QWidget(parent)
{
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(stackGap);
    m_layout->addWidget(first, 1, Qt::AlignTop);
    m_layout->addWidget(second, 1, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool AccFormRow::isStacked() const
{
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

QSize AccFormRow::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (width() > 0 && hasHeightForWidth())
        hint.setHeight(heightForWidth(width()));
    return hint;
}

QSize AccFormRow::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    if (width() > 0 && hasHeightForWidth())
        hint.setHeight(heightForWidth(width()));
    return hint;
}

void AccFormRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
    // A new width may need another height.
    const int height = sizeHint().height();
    // Only a changed height is reported, since updateGeometry may bring another resize. The field
    // starts at -1, so the first resize reports too.
    if (height != m_hintHeight) {
        m_hintHeight = height;
        updateGeometry();
    }
}

void AccFormRow::arrange(int width)
{
    // At 600 the row is side by side, at 599 stacked.
    const bool wide = width >= wideFrom;
    const QBoxLayout::Direction direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() == direction)
        return;
    // Left to right follows the layout direction, so Arabic puts the first
    // field at the right.
    m_layout->setDirection(direction);
    m_layout->setSpacing(wide ? sideGap : stackGap);
    updateGeometry();
}
