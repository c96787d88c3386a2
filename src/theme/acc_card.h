#pragma once

#include "theme/acc_decor.h"

#include <QFrame>
#include <QPointer>

// A card: the AccDecor::card look (fill, hairline border, corners of 12) with
// its soft shadow. Put the content in a layout on it; the card adds no
// margins of its own beyond the border.
//
// The shadow is a sibling just below the card in its parent, so leave the
// parent room around the card for it (its blur radius). It is painted once
// per change of the card's place, not with a graphics effect, which would
// blur the whole card again on every repaint of any child (an animation
// inside the card made that a busy loop).
class AccCard : public QFrame
{
    Q_OBJECT

public:
    explicit AccCard(QWidget *parent = nullptr, QRgb color = AccColors::surface);
    ~AccCard() override;

    QRgb color() const { return m_decoration.fill; }
    void setColor(QRgb color);
    const AccBoxDecoration &decoration() const { return m_decoration; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Puts the shadow under the card in the card's parent, at the card's place.
    void placeShadow();

    AccBoxDecoration m_decoration;
    QPointer<QWidget> m_shadow;
};
