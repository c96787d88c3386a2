#pragma once

#include <QWidget>

class QBoxLayout;

// Two fields of a form on one row: side by side with equal widths and 14
// pixels between them when the row is at least 600 wide, else one above the
// other with 12 between them.
class AccFormRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 600;
    static constexpr int sideGap = 14;
    static constexpr int stackGap = 12;

    AccFormRow(QWidget *first, QWidget *second, QWidget *parent = nullptr);

    bool isStacked() const;
    // As tall as its fields need at its width: a wrapped text in a field (an
    // error under it) asks for more lines than it takes at the row's width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(int width);

    QBoxLayout *m_layout;
    int m_hintHeight = -1;
};
