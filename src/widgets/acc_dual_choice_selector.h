#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

// One option of a segmented choice: the value it stands for and its text.
struct AccDualChoiceOption
{
    QVariant value;
    QString label;
};

// A segmented choice bar 36 pixels high: one equal segment per option in
// reading order, the one whose value equals value() tinted red. A click on
// another segment reports that option's value to onChanged; the bar does not
// change by itself: the owner keeps the value and calls setValue() (so that
// it can refuse a change). Values are compared as QVariants, so any type that
// QVariant compares serves (texts, numbers, booleans).
//
//   auto *kind = AccFormKit::dualChoiceSelector(QStringLiteral("menu"),
//       {{QStringLiteral("menu"), accT(...)}, {QStringLiteral("prep"), accT(...)}},
//       [this](const QVariant &value) { m_kind->setValue(value); ... });
class AccDualChoiceSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int animationMs = 160;

    AccDualChoiceSelector(QVariant value, QList<AccDualChoiceOption> options,
                          std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    // The index of the selected option, -1 when value() equals none.
    int selectedIndex() const;
    const QList<AccDualChoiceOption> &options() const { return m_options; }
    // New texts for the options, in their order (on a change of language).
    void setLabels(const QStringList &labels);
    // Where segment `index` lies, in the selector's coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(int index);

    QVariant m_value;
    QList<AccDualChoiceOption> m_options;
    std::function<void(const QVariant &)> m_onChanged;
    // How far each segment shows the selected look (0 to 1), animated.
    std::vector<qreal> m_tint;
    // One a segment, children of the selector.
    std::vector<QVariantAnimation *> m_animations;
};
