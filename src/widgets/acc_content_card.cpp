/*
 * Two cards that each put one widget into a vertical layout with fixed margins. The content card
 * can exchange its widget later, and its padding and child both go through the layout made in the
 * constructor; the tab card takes its tab bar once and styles it through a style sheet.
 */
#include "widgets/acc_content_card.h"

#include "theme/acc_colors.h"
#include "theme/acc_theme.h"

#include <QVBoxLayout>

AccContentCard::AccContentCard(QWidget *parent, QWidget *child) : AccCard(parent)
{
    setObjectName(QStringLiteral("accContentCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // Needs the layout created above, as setChild does.
    setPadding(std::nullopt);
    if (child)
        setChild(child);
}

void AccContentCard::setChild(QWidget *child)
{
    // Without this test, setting the same child again would delete the widget about to be added.
    if (child == m_child)
        return;
    // Deleting a widget also takes it out of its layout; deleting null at the first call does
    // nothing.
    delete m_child;
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

void AccContentCard::setPadding(std::optional<QMargins> padding)
{
    layout()->setContentsMargins(padding.value_or(QMargins(8, 8, 8, 8)));
}

AccTabHeader::AccTabHeader(QWidget *tabBar, QWidget *parent) : AccCard(parent), m_tabBar(tabBar)
{
    setObjectName(QStringLiteral("accTabHeader"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    if (tabBar)
        layout->addWidget(tabBar);
    // Text tabs on the card: the current one in the accent over a line of
    // it, the others muted; no frame or base line of the style's own.
    setStyleSheet(QStringLiteral("QTabBar { qproperty-drawBase: 0; }"
                                 "QTabBar::tab { background: transparent; color: %1; border: none;"
                                 " border-bottom: 3px solid transparent; padding: 8px 16px 6px 16px; %3 }"
                                 "QTabBar::tab:selected { color: %2; border-bottom-color: %2; }"
                                 "QTabBar::tab:hover:!selected { color: %4; }")
                      .arg(AccColors::css(AccColors::mutedText), AccColors::css(AccColors::primary),
                           AccTheme::textButton.fontCss(), AccColors::css(AccColors::text)));
}
