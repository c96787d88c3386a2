#pragma once

#include "theme/acc_decor.h"

#include <QFrame>
#include <QPointer>

// A card: the AccDecor::card look (fill, hairline border, corners of 12) with
// its soft shadow. Put the content in a layout on it; the card adds no
// margins of its own beyond the border.
//
// The shadow is painted on the parent, just behind the card, when the parent
// paints; leave the parent room around the card for it (its blur radius).
// A graphics effect would blur the whole card again on every repaint of any
// child, which an animation inside the card turns into a busy loop.
class AccCard : public QFrame
{
    Q_OBJECT

public:
    explicit AccCard(QWidget *parent = nullptr, QRgb color = AccColors::surface);

    QRgb color() const { return m_decoration.fill; }
    void setColor(QRgb color);
    const AccBoxDecoration &decoration() const { return m_decoration; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void watchParent();
    // Asks the parent to repaint the shadow of a card at `box`.
    void updateShadow(const QRect &box);

    AccBoxDecoration m_decoration;
    QPointer<QWidget> m_watched;
};
