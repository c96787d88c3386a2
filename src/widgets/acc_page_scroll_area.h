#pragma once

#include <QScrollArea>

class QKeyEvent;
class QLayout;

// A page's column that scrolls only when the window is too short for it.
// Its content fills the area while the area is tall enough for what the
// column's parts need at least (a filters card whole, at the height its
// width gives it; a body that scrolls itself at its minimum); below that it
// keeps that height and scrolls, so that no part is squeezed and clipped and
// every control stays in reach of the mouse, the wheel and Tab. In a window
// narrower than the page's least width it scrolls sideways as well.
//
//   auto *scroll = new AccPageScrollArea(this);
//   auto *column = new QVBoxLayout(scroll->content());
//   column->addWidget(filters);
//   column->addWidget(body, 1);
class AccPageScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit AccPageScrollArea(QWidget *parent = nullptr);

    // The widget the column's layout goes on.
    QWidget *content() const { return widget(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
