#pragma once

#include "theme/acc_colors.h"

#include <QWidget>

// A plain box filled with one colour, with an optional 1-pixel line along its
// bottom edge. Its children are laid out on it as on any widget.
class AccFilledBox : public QWidget
{
    Q_OBJECT

public:
    explicit AccFilledBox(QRgb fill, QWidget *parent = nullptr, QRgb bottomLine = 0);

    QRgb fill() const { return m_fill; }
    void setFill(QRgb fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb m_fill;
    QRgb m_bottomLine;
};
