#include "widgets/acc_overlay_dialog.h"

#include "theme/acc_breakpoints.h"
#include "theme/acc_colors.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_press_guard.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

namespace {

constexpr int renewIntervalMs = 150;

} // namespace

AccOverlayDialog::AccOverlayDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    m_renew.setSingleShot(true);
    m_renew.setInterval(renewIntervalMs);
    connect(&m_renew, &QTimer::timeout, this, &AccOverlayDialog::renewBackdrop);
    // Presses of a double click that opened or closes it stay on their side.
    AccPressGuard::install();
    // Once closed, the window below takes the keyboard back, with the focus
    // where it was (a window system need not give it back by itself).
    connect(this, &QDialog::finished, this, [this] {
        if (QWidget *window = coveredWindow(); window && window->isVisible())
            window->activateWindow();
    });
    if (QWidget *window = coveredWindow()) {
        window->installEventFilter(this);
        coverParentWindow();
    }
}

QWidget *AccOverlayDialog::coveredWindow() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void AccOverlayDialog::fitPanel(QWidget *panel, int maxWidth)
{
    const QWidget *window = coveredWindow();
    const int inset = AccBreakpoints(window ? window->width() : width()).dialogHorizontalInset();
    layout()->setContentsMargins(inset, inset, inset, inset);
    panel->setFixedWidth(qMax(0, qMin(maxWidth, width() - 2 * inset)));
}

void AccOverlayDialog::coverParentWindow()
{
    if (QWidget *window = coveredWindow()) {
        // Below the program's own caption bar, which stays uncovered as over
        // every screen.
        const auto *caption = window->findChild<AccCaptionBar *>();
        const int top = caption ? caption->height() : 0;
        const QRect below(0, top, window->width(), window->height() - top);
        setGeometry(below.translated(window->geometry().topLeft()));
        m_backdropArea = below;
        m_backdrop = window->grab(below);
    }
    coverChanged();
}

void AccOverlayDialog::showEvent(QShowEvent *event)
{
    coverParentWindow();
    QDialog::showEvent(event);
}

bool AccOverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == coveredWindow() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        coverParentWindow();
    // The window below is about to repaint something: draw it again once it has.
    if (watched == coveredWindow() && event->type() == QEvent::UpdateRequest && isVisible() && !m_renew.isActive())
        m_renew.start();
    return QDialog::eventFilter(watched, event);
}

void AccOverlayDialog::renewBackdrop()
{
    QWidget *window = coveredWindow();
    if (!window || !isVisible() || m_backdropArea.isEmpty())
        return;
    m_backdrop = window->grab(m_backdropArea);
    update();
}

void AccOverlayDialog::setBarrierColor(QRgb color)
{
    if (m_barrier == color)
        return;
    m_barrier = color;
    update();
}

void AccOverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_backdrop);
    painter.fillRect(rect(), AccColors::color(m_barrier));
}
