#include "theme/acc_spinner.h"

#include "theme/acc_colors.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int frameMs = 16;
constexpr int stepsPerTurn = 90; // about 1.4 s a turn

} // namespace

AccSpinner::AccSpinner(QWidget *parent, bool compact)
    : QWidget(parent), m_diameter(compact ? compactDiameter : defaultDiameter), m_stroke(compact ? 2.5 : 4.0),
      m_color(AccColors::color(AccColors::primary))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(frameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % (stepsPerTurn * 4);
        update();
    });
}

QSize AccSpinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void AccSpinner::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void AccSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal side = qMin(width(), height());
    const QRectF box((width() - side) / 2.0 + m_stroke / 2.0, (height() - side) / 2.0 + m_stroke / 2.0,
                     side - m_stroke, side - m_stroke);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The arc turns steadily and grows and shrinks between 30 and 270 degrees.
    const qreal phase = static_cast<qreal>(m_step) / stepsPerTurn;
    const qreal span = 150.0 + 120.0 * std::sin(phase * M_PI);
    const qreal start = -phase * 360.0 * 1.5;
    painter.drawArc(box, qRound(start * 16), qRound(span * 16));
}

void AccSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void AccSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
