/*
 * Draws a bar of equal segments and reports clicks on them, while the selection itself changes
 * only through setValue(). A click goes through segmentRect() to the owner's callback; the owner's
 * setValue() then starts the animations, whose ticks write the tints that paintEvent() reads.
 * Options, tints and animations are parallel lists built once in the constructor, so one index
 * addresses the same segment in each. Painting and hit testing share segmentRect(), which keeps
 * them in step in right-to-left layouts.
 */
#include "widgets/acc_dual_choice_selector.h"

#include "theme/acc_theme.h"
#include "widgets/acc_form_kit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

constexpr QRgb choiceSelectedFill = AccColors::withOpacity(AccColors::primary, 0.08);

} // namespace

AccDualChoiceSelector::AccDualChoiceSelector(QVariant value, QList<AccDualChoiceOption> options,
                                             std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_options(std::move(options)), m_onChanged(std::move(onChanged))
{
    setFixedHeight(AccTheme::inlineFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    const int selected = selectedIndex();
    for (int i = 0; i < m_options.size(); ++i) {
        // The initial selection starts at its final tint, so nothing animates on first show.
        m_tint.push_back(i == selected ? 1.0 : 0.0);
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(animationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &tint) {
            m_tint[size_t(i)] = tint.toReal();
            update();
        });
        m_animations.push_back(animation);
    }
}

int AccDualChoiceSelector::selectedIndex() const
{
    // An invalid value selects nothing, even if an option holds an invalid value too; among
    // options with equal values the first wins.
    for (int i = 0; i < m_options.size(); ++i)
        if (m_value.isValid() && m_options.at(i).value == m_value)
            return i;
    return -1;
}

void AccDualChoiceSelector::setValue(const QVariant &value)
{
    // Validity is compared as well, so going between an unset and a set value counts as a change
    // even where the two compare equal.
    if (value == m_value && value.isValid() == m_value.isValid())
        return;
    m_value = value;
    animateTo(selectedIndex());
}

void AccDualChoiceSelector::animateTo(int index)
{
    for (size_t i = 0; i < m_animations.size(); ++i) {
        QVariantAnimation *animation = m_animations[i];
        const qreal target = int(i) == index ? 1.0 : 0.0;
        // Stopped before the tint is checked: after a quick change there and back, a segment may
        // still be at its target while its animation is about to move it away.
        animation->stop();
        if (m_tint[i] == target)
            continue;
        // Starting from the current tint lets an interrupted change turn round without a jump.
        animation->setStartValue(m_tint[i]);
        animation->setEndValue(target);
        animation->start();
    }
}

void AccDualChoiceSelector::setLabels(const QStringList &labels)
{
    // Surplus labels are ignored, and options without a new label keep their old one.
    for (int i = 0; i < m_options.size() && i < labels.size(); ++i)
        m_options[i].label = labels.at(i);
    updateGeometry();
    update();
}

QRect AccDualChoiceSelector::segmentRect(int index) const
{
    const int count = int(m_options.size());
    if (index < 0 || index >= count)
        return {};
    // Segment i spans [i*w/n, (i+1)*w/n) from the start side.
    const int from = width() * index / count;
    // The same formula gives the next segment's start, so rounding leaves no gap or overlap: width
    // 100 with 3 options gives 0–33, 33–66 and 66–100. Right to left, the first becomes 67–100.
    const int to = width() * (index + 1) / count;
    const QRect rect(from, 0, to - from, height());
    return layoutDirection() == Qt::RightToLeft ? QRect(width() - to, 0, to - from, height()) : rect;
}

QSize AccDualChoiceSelector::sizeHint() const
{
    // Measured with the size and weight arguments of the selected label, so the hint does not
    // depend on which option is selected.
    const QFontMetrics metrics(AccFormKit::valueStyle(std::nullopt, 10, 800).font());
    int widest = 0;
    for (const AccDualChoiceOption &option : m_options)
        widest = qMax(widest, metrics.horizontalAdvance(option.label));
    // Two options whose widest label takes 40 pixels ask for 2 * (40 + 24) = 128.
    return {int(m_options.size()) * (widest + 24), AccTheme::inlineFieldHeight};
}

QSize AccDualChoiceSelector::minimumSizeHint() const
{
    // Label widths are left out because painting elides text that does not fit.
    return {int(m_options.size()) * 24, AccTheme::inlineFieldHeight};
}

void AccDualChoiceSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AccBoxDecoration frame = AccFormKit::fieldShellDecoration();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), frame.radius, frame.radius);
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(rect(), AccColors::color(frame.fill));
    for (int i = 0; i < m_options.size(); ++i) {
        const QRect segment = segmentRect(i);
        const qreal tint = m_tint[size_t(i)];
        painter.fillRect(segment, AccColors::mix(frame.fill, choiceSelectedFill, tint));
        // A full-height line before every segment but the first.
        if (i > 0) {
            const int x = layoutDirection() == Qt::RightToLeft ? segment.right() : segment.left();
            painter.fillRect(QRect(x, 0, 1, height()), AccColors::color(AccColors::border));
        }
        // The fill blends gradually but the text style switches at the halfway tint; with the
        // OutCubic curve a full change gets there after about 33 of the 160 ms.
        const bool selected = tint >= 0.5;
        const AccTextStyle style = selected ? AccFormKit::valueStyle(AccColors::primary, 10, 800)
                                            : AccFormKit::valueStyle(AccColors::mutedText, 10, 600);
        painter.setFont(style.font());
        painter.setPen(style.qcolor());
        const QRect textRect = segment.adjusted(6, 0, -6, 0);
        const QString text = painter.fontMetrics().elidedText(m_options.at(i).label, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
    AccBoxDecoration border = frame; // the frame over the segments' edges
    // Without this the frame's own fill would be painted over the segments and their labels.
    border.fill = 0;
    border.paint(&painter, rect());
}

void AccDualChoiceSelector::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    for (int i = 0; i < m_options.size(); ++i) {
        if (!segmentRect(i).contains(event->position().toPoint()))
            continue;
        // Clicking the selected segment reports nothing.
        if (i != selectedIndex() && m_onChanged)
            m_onChanged(m_options.at(i).value);
        return;
    }
}
