/*
 * Draws a turning arc in two ways, as a QIcon and as a widget, both through accPaintSpinnerArc,
 * which turns a frame number into an arc. The icon has no timer: it takes its frame from a clock
 * shared by all such icons, so whoever shows it must keep repainting. The widget counts its own
 * frames with a timer that runs between its show and hide events.
 */
#include "theme/acc_spinner.h"

#include "theme/acc_colors.h"

#include <QElapsedTimer>
#include <QIconEngine>
#include <QPainter>

#include <cmath>

namespace {

// The frame of this moment of the run.
int runStep()
{
    // One clock for every icon, started by the first one painted, so that spinners on show
    // together follow the same run.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // The count wraps at 360 frames (5.76 s), where the arc is back in its first shape: phase 4
    // puts the sine at zero and the start at -2160 degrees, six whole turns. A wrap that is not a
    // multiple of 180 frames would make the arc jump.
    return int((clock.elapsed() / accSpinnerFrameMs) % (accSpinnerStepsPerTurn * 4));
}

// Draws the arc anew each time the icon is asked for a picture.
class SpinnerIconEngine : public QIconEngine
{
public:
    SpinnerIconEngine(int size, qreal stroke, const QColor &color, bool keepColorDisabled)
        : m_size(size), m_stroke(stroke), m_color(color), m_keepColorDisabled(keepColorDisabled)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QColor color = mode == QIcon::Disabled && !m_keepColorDisabled ? AccColors::color(AccColors::withOpacity(AccColors::text, 0.38))
                                                     : m_color;
        const qreal side = qMin(rect.width(), rect.height());
        // The pen straddles the box's edge, so the box is inset by half the stroke: a 20 by 20
        // rect with a stroke of 2.5 gives a box at 1.25 that is 17.5 wide.
        const QRectF box(rect.x() + (rect.width() - side + m_stroke) / 2.0,
                         rect.y() + (rect.height() - side + m_stroke) / 2.0, side - m_stroke, side - m_stroke);
        accPaintSpinnerArc(painter, box, m_stroke, color, runStep());
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` counts device pixels; the stroke stays in logical ones.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(scale, scale);
        // Back to logical pixels for paint(): 40 device pixels at scale 2 become a rect of 20,
        // which the scaled painter spreads over the whole picture.
        paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
        return picture;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return size.boundedTo(QSize(m_size, m_size));
    }

    QIconEngine *clone() const override { return new SpinnerIconEngine(m_size, m_stroke, m_color, m_keepColorDisabled); }
    QString key() const override { return QStringLiteral("AccSpinner"); }

private:
    int m_size;
    qreal m_stroke;
    QColor m_color;
    bool m_keepColorDisabled;
};

} // namespace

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
    // Frame 0 spans 150 degrees, frame 45 (phase 0.5) 270 and frame 135 (phase 1.5) 30.
    const qreal span = 150.0 + 120.0 * std::sin(phase * M_PI);
    const qreal start = -phase * 360.0 * 1.5;
    // drawArc counts in sixteenths of a degree, counter-clockwise; the falling start therefore
    // turns the arc clockwise.
    painter->drawArc(box, qRound(start * 16), qRound(span * 16));
    painter->restore();
}

QIcon accSpinnerIcon(int size, qreal stroke, const QColor &color, bool keepColorDisabled)
{
    return QIcon(new SpinnerIconEngine(size, stroke, color, keepColorDisabled));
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
    // m_step is kept, so the arc goes on from the same frame when it is shown again.
    m_timer.stop();
}
