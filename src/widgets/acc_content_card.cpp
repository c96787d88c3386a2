#include "widgets/acc_content_card.h"

#include <QVBoxLayout>

AccContentCard::AccContentCard(QWidget *parent, QWidget *child) : AccCard(parent)
{
    setObjectName(QStringLiteral("accContentCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    setPadding(std::nullopt);
    if (child)
        setChild(child);
}

void AccContentCard::setChild(QWidget *child)
{
    if (child == m_child)
        return;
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
}
