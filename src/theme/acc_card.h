#pragma once

#include "theme/acc_decor.h"

#include <QFrame>
#include <QPointer>

#include <memory>

// The soft shadow of a box that draws its own decoration (AccCard, a framed
// table): a sibling just below the box in the box's parent, moved, shown and
// hidden with it. Leave the parent room around the box for it (its blur
// radius). It is painted once per change of the box's place, not with a
// graphics effect, which would blur the whole box again on every repaint of
// any child (an animation inside the box made that a busy loop).
//
// The box owns it; destroy it before the box's own parts go (a member
// unique_ptr does that).
class AccBoxShadow : public QObject
{
public:
    AccBoxShadow(QWidget *box, const AccBoxDecoration &decoration);
    ~AccBoxShadow() override;

    // Without a shadow while disabled (a box drawn flat).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the shadow under the box in the box's parent, at the box's place.
    void place();

    QWidget *m_box;
    AccBoxDecoration m_decoration;
    bool m_enabled = true;
    QPointer<QWidget> m_shadow;
};

// A card: the AccDecor::card look (fill, hairline border, corners of 12) with
// its soft shadow (AccBoxShadow). Put the content in a layout on it; the card
// adds no margins of its own beyond the border.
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
    void paintEvent(QPaintEvent *event) override;

private:
    AccBoxDecoration m_decoration;
    std::unique_ptr<AccBoxShadow> m_shadow;
};
