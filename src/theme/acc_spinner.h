#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class QPainter;

// One frame of the busy indicator's arc inside `box` (the stroke's middle
// line), for widgets that draw spinners of their own (a busy table cell).
// `step` counts frames of accSpinnerFrameMs; the arc turns once every
// accSpinnerStepsPerTurn frames.
constexpr int accSpinnerFrameMs = 16;
constexpr int accSpinnerStepsPerTurn = 90; // about 1.4 s a turn
void accPaintSpinnerArc(QPainter *painter, const QRectF &box, qreal stroke, const QColor &color, int step);

// The arc as an icon of `size`, for a button whose icon a spinner replaces
// while it is busy. It draws the frame of the moment it is painted, so the
// button only repaints every accSpinnerFrameMs to turn it (grey in the
// disabled mode, unless `keepColorDisabled`: a button that keeps its fill
// while it is busy and disabled).
QIcon accSpinnerIcon(int size, qreal stroke, const QColor &color, bool keepColorDisabled = false);

// The busy indicator: a turning arc in the accent colour. It turns only while
// it is shown.
class AccSpinner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultDiameter = 36;
    static constexpr int compactDiameter = 20;

    explicit AccSpinner(QWidget *parent = nullptr, bool compact = false);

    int diameter() const { return m_diameter; }
    // Another size: `diameter` across, the arc `stroke` thick.
    void setDiameter(int diameter, qreal stroke);
    // The arc's colour: the accent colour unless set (white on a filled button).
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    qreal m_stroke;
    QColor m_color;
    int m_step = 0;
    QTimer m_timer;
};
