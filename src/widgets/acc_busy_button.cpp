/*
 * Switches a button's icon between a glyph and a spinner and keeps the spinner moving. The setters
 * store a value and rebuild the icon through updateIcon, which picks the picture from the busy
 * flag. Busy and visibility changes also go through updateTurning, which runs the repaint timer
 * only while both hold.
 */
#include "widgets/acc_busy_button.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"

#include <QEvent>

AccBusyButton::AccBusyButton(char16_t glyph, QWidget *parent)
    : QPushButton(parent), m_glyph(glyph), m_glyphColor(AccColors::color(AccColors::text)),
      m_spinnerColor(AccColors::color(AccColors::primary))
{
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(18, 18));
    m_frames.setInterval(accSpinnerFrameMs);
    // A tick only repaints and does not rebuild the icon, so the spinner's movement comes from
    // what its icon draws at paint time.
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    updateIcon();
}

void AccBusyButton::setBusy(bool busy)
{
    // A repeated call with the same state must not reach updateTurning, where start() would
    // restart the running interval.
    if (m_busy == busy)
        return;
    m_busy = busy;
    updateIcon();
    updateTurning();
}

void AccBusyButton::setGlyph(char16_t glyph)
{
    if (m_glyph == glyph)
        return;
    m_glyph = glyph;
    updateIcon();
}

void AccBusyButton::setGlyphSize(int size)
{
    setIconSize(QSize(size, size));
    updateIcon();
}

void AccBusyButton::setGlyphColors(const QColor &glyph, const QColor &spinner)
{
    m_glyphColor = glyph;
    m_spinnerColor = spinner;
    updateIcon();
}

void AccBusyButton::setSpinnerColorKeptDisabled(bool kept)
{
    m_spinnerColorKept = kept;
    updateIcon();
}

void AccBusyButton::setMirroredRightToLeft(bool mirrored)
{
    m_mirrored = mirrored;
    updateIcon();
}

void AccBusyButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    updateTurning();
}

void AccBusyButton::hideEvent(QHideEvent *event)
{
    QPushButton::hideEvent(event);
    // Also reached when a parent is hidden; showEvent resumes the timer if the button is still
    // busy.
    updateTurning();
}

void AccBusyButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange && m_mirrored)
        updateIcon();
}

void AccBusyButton::updateIcon()
{
    const int size = iconSize().width();
    setIcon(m_busy ? accSpinnerIcon(size, spinnerStroke, m_spinnerColor, m_spinnerColorKept)
                   : accIcon(m_glyph, m_glyphColor, size, m_mirrored && layoutDirection() == Qt::RightToLeft));
}

void AccBusyButton::updateTurning()
{
    if (m_busy && isVisible())
        m_frames.start();
    else
        m_frames.stop();
}
