#pragma once

#include "theme/acc_card.h"

#include <QMargins>

#include <optional>

// The white card around a page's content, full width, with `padding` (8 on
// every side unless given) around its child.
//
//   auto *card = new AccContentCard(this);
//   card->setChild(table);
class AccContentCard : public AccCard
{
    Q_OBJECT

public:
    explicit AccContentCard(QWidget *parent = nullptr, QWidget *child = nullptr);

    QWidget *child() const { return m_child; }
    // Replaces the child (the earlier one is deleted).
    void setChild(QWidget *child);
    void setPadding(std::optional<QMargins> padding);

private:
    QWidget *m_child = nullptr;
};

// The card around a page's tab bar: 8 pixels at the sides, 4 above and below;
// the tabs drawn as text, the current one underlined in the accent.
class AccTabHeader : public AccCard
{
    Q_OBJECT

public:
    explicit AccTabHeader(QWidget *tabBar, QWidget *parent = nullptr);

    QWidget *tabBar() const { return m_tabBar; }

private:
    QWidget *m_tabBar;
};
