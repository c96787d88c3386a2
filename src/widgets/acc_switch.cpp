/*
 * Paints an on/off switch and builds a form row out of a title, a subtitle and that switch. The
 * switch leaves its state and keyboard handling to QAbstractButton and adds its size, hit area and
 * look. The row holds no state of its own: it reads and sets the switch, flips it on a click
 * beside it and passes its toggled() on, so every change is reported by the same path.
 */
#include "widgets/acc_switch.h"

#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "widgets/acc_elided_label.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr AccTextStyle switchTitleStyle{13, 600, AccColors::text, 0};
constexpr AccTextStyle switchSubtitleStyle{11, 600, AccColors::mutedText, 0};
// Room around the thumb for its focus halo.
constexpr int halo = 4;

} // namespace

AccSwitch::AccSwitch(QWidget *parent) : QAbstractButton(parent)
{
    // Without this the button ignores setChecked() and toggle().
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AccSwitch::sizeHint() const
{
    // The thumb (20) is taller than the track (14), so it sets the height: 42 × 28 in all.
    return {trackWidth + 2 * halo, thumbSize + 2 * halo};
}

bool AccSwitch::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void AccSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const bool on = isChecked();
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const QPointF centre = box.center();
    const QRectF track(centre.x() - trackWidth / 2.0, centre.y() - trackHeight / 2.0, trackWidth, trackHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccColors::color(on ? AccColors::withOpacity(AccColors::primary, 0.35)
                                         : AccColors::withOpacity(AccColors::mutedText, 0.35)));
    painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);

    // The thumb stands at the end side when on: right, or left right to left.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    const qreal radius = thumbSize / 2.0;
    // In a widget of 42 × 28 the track runs from 4 to 38, so the thumb's centre is at 32 on the
    // right or 10 on the left. The extra 1 moves it outwards, and the thumb of 20 then just
    // reaches the widget's edge.
    const QPointF thumb(atRight ? track.right() - trackHeight / 2.0 + 1 : track.left() + trackHeight / 2.0 - 1,
                        centre.y());
    if (hasFocus()) {
        painter.setBrush(AccColors::color(AccColors::withOpacity(AccColors::primary, 0.12)));
        painter.drawEllipse(thumb, radius + halo, radius + halo);
    }
    // A shadow one pixel lower, painted before the thumb so that only its rim shows.
    painter.setBrush(AccColors::color(AccColors::withOpacity(AccColors::text, 0.18)));
    painter.drawEllipse(thumb + QPointF(0, 1), radius, radius);
    painter.setBrush(AccColors::color(on ? AccColors::primary : AccColors::surface));
    painter.drawEllipse(thumb, radius - 0.5, radius - 0.5);
}

AccSwitchRow::AccSwitchRow(const QString &title, bool checked, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(new AccElidedLabel(switchTitleStyle))
    , m_subtitle(new AccElidedLabel(switchSubtitleStyle))
    , m_switch(new AccSwitch)
{
    setCursor(Qt::PointingHandCursor);
    m_title->setMaxLines(2);
    m_subtitle->setMaxLines(3);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The labels and the switch were made without a parent; this layout makes them children of the
    // row, which then owns them.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    setTitle(title);
    // Called once the label is inside the row: making a label without a parent visible would open
    // it as a window.
    setSubtitle(subtitle);
    m_switch->setChecked(checked);
    // Connected after setChecked(), so the initial state is not reported as a change.
    connect(m_switch, &AccSwitch::toggled, this, &AccSwitchRow::toggled);
}

QString AccSwitchRow::title() const
{
    return m_title->text();
}

void AccSwitchRow::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString AccSwitchRow::subtitle() const
{
    return m_subtitle->text();
}

void AccSwitchRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // A hidden label takes no room in the layout, so a title alone is centred beside the switch.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

bool AccSwitchRow::isChecked() const
{
    return m_switch->isChecked();
}

void AccSwitchRow::setChecked(bool checked)
{
    // Emits toggled() when the state changes, just as a click does; setting the present state
    // emits nothing.
    m_switch->setChecked(checked);
}

void AccSwitchRow::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AccSwitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the row cancels the click. A click on the switch itself is handled there
    // and does not arrive here, so it is not toggled twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        m_switch->toggle();
    event->accept();
}
