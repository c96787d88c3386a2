#include "theme/acc_spinner.h"

#include "theme/acc_colors.h"

#include <QPainter>

#include <cmath>

void accPaintSpinnerArc(QPainter *painter, const QRectF &box, qreal stroke, const QColor &color, int step)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The arc turns steadily and grows and shrinks between 30 and 270 degrees.
    const qreal phase = static_cast<qreal>(step) / accSpinnerStepsPerTurn;
    const qreal span = 150.0 + 120.0 * std::sin(phase * M_PI);
    const qreal start = -phase * 360.0 * 1.5;
    painter->drawArc(box, qRound(start * 16), qRound(span * 16));
    painter->restore();
}

AccSpinner::AccSpinner(QWidget *parent, bool compact)
    : QWidget(parent), m_diameter(compact ? compactDiameter : defaultDiameter), m_stroke(compact ? 2.5 : 4.0),
      m_color(AccColors::color(AccColors::primary))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(accSpinnerFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % (accSpinnerStepsPerTurn * 4);
        update();
    });
}

QSize AccSpinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void AccSpinner::setDiameter(int diameter, qreal stroke)
{
    m_diameter = diameter;
    m_stroke = stroke;
    updateGeometry();
    update();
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
    const qreal side = qMin(width(), height());
    const QRectF box((width() - side) / 2.0 + m_stroke / 2.0, (height() - side) / 2.0 + m_stroke / 2.0,
                     side - m_stroke, side - m_stroke);
    accPaintSpinnerArc(&painter, box, m_stroke, m_color, m_step);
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
