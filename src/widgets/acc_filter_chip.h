#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// A choice among a few on a toolbar (a period shortcut, a display currency):
// a bold 11 text in a box with rounded corners, 12 across and 7 down inside.
// A marked chip is red on a faint red fill with a red border; an unmarked one
// grey on a light grey fill with a grey border. The look changes over 200 ms.
// A click reports clicked(); the page marks the chip with setMarked().
//
//   auto *chip = new AccFilterChip(accT(QStringLiteral("suppliers.periodThisMonth")), this);
//   connect(chip, &QAbstractButton::clicked, this, [this] { applyThisMonth(); });
//   chip->setMarked(isThisMonth());
class AccFilterChip : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int animationMs = 200;

    explicit AccFilterChip(const QString &text = QString(), QWidget *parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);
    // The look as drawn now: 0 unmarked, 1 marked, between while it changes.
    qreal markedness() const { return m_progress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QFont chipFont() const;

    bool m_marked = false;
    qreal m_progress = 0;
    QVariantAnimation *m_animation = nullptr;
};
