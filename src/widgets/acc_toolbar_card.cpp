/*
 * Sorts a list of widgets into a leading and a trailing group and places them in a wrapping layout
 * inside a card. setChildren() finds the split, moves the widgets into the card and hides markers
 * and spacers instead of laying them out. The margins around the card follow from the padded flag
 * and the page's breakpoint, and updateMargins() sets them again when either changes.
 */
#include "widgets/acc_toolbar_card.h"

#include "theme/acc_breakpoints.h"
#include "theme/acc_card.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_wrap_layout.h"

#include <QVBoxLayout>

AccToolbarGap::AccToolbarGap(QWidget *parent) : QWidget(parent)
{
    setFixedSize(0, 0);
    hide();
}

AccToolbarCard::AccToolbarCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accToolbarCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_card = new AccCard(this);
    outer->addWidget(m_card);
    m_layout = new AccWrapLayout(8, 8, m_card);
    m_layout->setContentsMargins(14, 12, 14, 12);
    m_layout->setCentredInLine(true);
    m_layout->setSingleRowFrom(singleRowFrom);
    updateMargins();
    AccBreakpoints::watch(this, [this](AccBreakpoints) { updateMargins(); });
}

QWidget *AccToolbarCard::spacer(int width)
{
    auto *spacer = new QWidget;
    spacer->setFixedSize(width, 0);
    return spacer;
}

bool AccToolbarCard::isSpacer(const QWidget *widget)
{
    if (qobject_cast<const AccToolbarGap *>(widget))
        return true;
    // The exact class is compared, so a label of height 0 is still a control, and so is a plain
    // widget that has children.
    return widget->metaObject() == &QWidget::staticMetaObject && widget->maximumHeight() == 0
        && widget->children().isEmpty();
}

void AccToolbarCard::setChildren(const QList<QWidget *> &children)
{
    // Widgets that are also in the new list are kept. The others are deleted later, so a control
    // may replace the row from its own signal.
    for (QWidget *old : std::as_const(m_owned))
        if (!children.contains(old))
            old->deleteLater();
    // Deleting a layout item leaves its widget alive.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    m_owned = children;
    m_leading.clear();
    m_trailing.clear();

    // Where the trailing group begins: after the first gap marker, else at
    // the first count.
    qsizetype split = -1;
    bool afterMarker = false;
    for (qsizetype i = 0; i < children.size() && split < 0; ++i)
        if (qobject_cast<AccToolbarGap *>(children.at(i)))
            split = i, afterMarker = true;
    for (qsizetype i = 0; i < children.size() && split < 0; ++i)
        if (qobject_cast<AccRecordCount *>(children.at(i)))
            split = i;
    for (qsizetype i = 0; i < children.size(); ++i) {
        QWidget *child = children.at(i);
        child->setParent(m_card);
        if (isSpacer(child)) {
            // It stays in m_owned, so the next list still disposes of it.
            child->hide();
            continue;
        }
        // The marker itself belongs to neither group, but a count opens the trailing one: in {a,
        // gap, b} only b trails, in {a, count, b} both count and b do.
        const bool trailing = split >= 0 && (afterMarker ? i > split : i >= split);
        (trailing ? m_trailing : m_leading).append(child);
        if (trailing)
            m_layout->addTrailingWidget(child);
        else
            m_layout->addWidget(child);
        // Changing a widget's parent hides it, so it has to be shown again.
        child->show();
    }
}

void AccToolbarCard::setPadded(bool padded)
{
    m_padded = padded;
    updateMargins();
}

void AccToolbarCard::updateMargins()
{
    const int pad = m_padded ? AccBreakpoints::of(this).pagePadding() : 0;
    layout()->setContentsMargins(pad, m_padded ? 14 : 0, pad, 0);
}
