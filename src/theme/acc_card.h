#pragma once

#include "theme/acc_decor.h"

#include <QFrame>

// A card: the AccDecor::card look (fill, hairline border, corners of 12) with
// its soft shadow. Put the content in a layout on it; the card adds no
// margins of its own beyond the border.
class AccCard : public QFrame
{
    Q_OBJECT

public:
    explicit AccCard(QWidget *parent = nullptr, QRgb color = AccColors::surface);

    QRgb color() const { return m_decoration.fill; }
    void setColor(QRgb color);
    const AccBoxDecoration &decoration() const { return m_decoration; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccBoxDecoration m_decoration;
};
