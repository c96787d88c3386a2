#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out in a row at their preferred sizes, from the reading
// direction's start edge (the right in right-to-left layouts), and wraps to
// a new line when the next one does not fit. Each line is as high as its
// tallest item; the layout is as high as its lines (height for width).
//
//   auto *actions = new AccWrapLayout(8, 8);
//   actions->addWidget(print);
//   actions->addWidget(share);
class AccWrapLayout : public QLayout
{
public:
    explicit AccWrapLayout(int horizontalSpacing = 8, int verticalSpacing = 8, QWidget *parent = nullptr);
    ~AccWrapLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items inside `rect` (only measures when `apply` is false)
    // and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
