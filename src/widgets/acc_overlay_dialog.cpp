#include "widgets/acc_overlay_dialog.h"

#include "theme/acc_breakpoints.h"
#include "theme/acc_colors.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_press_guard.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QSet>

namespace {

constexpr int renewIntervalMs = 150;

// The dialogs whose coverParentWindow() runs.
QSet<const AccOverlayDialog *> &covering()
{
    static QSet<const AccOverlayDialog *> dialogs;
    return dialogs;
}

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
        // Its state shows on the caption's maximise button.
        if (QWidget *main = mainWindow(); main != window)
            main->installEventFilter(this);
        coverParentWindow();
    }
}

QWidget *AccOverlayDialog::coveredWindow() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

QWidget *AccOverlayDialog::mainWindow() const
{
    QWidget *window = coveredWindow();
    if (const auto *below = qobject_cast<const AccOverlayDialog *>(window))
        return below->mainWindow();
    return window;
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
    // Grabbing a window that has a resize or move pending delivers it first,
    // which would come back here through the event filter, without end.
    if (covering().contains(this))
        return;
    covering().insert(this);
    if (QWidget *window = coveredWindow()) {
        // The caption bar stays the window's: the dialog's own stands over
        // it, and the dialog's content and dimming start below it.
        const auto *caption = window->findChild<AccCaptionBar *>(QString(), Qt::FindDirectChildrenOnly);
        const int top = caption && !caption->isHidden() ? caption->height() : 0;
        if (top > 0 && !m_caption) {
            m_caption = new AccCaptionBar(this);
            m_caption->setObjectName(QStringLiteral("accDialogCaptionBar"));
            m_caption->setTarget(mainWindow());
            m_caption->show();
        }
        if (m_caption) {
            m_caption->setVisible(top > 0);
            m_caption->setGeometry(0, 0, window->width(), top);
            m_caption->raise();
        }
        setContentsMargins(0, top, 0, 0);
        const QRect below(0, top, window->width(), window->height() - top);
        setGeometry(window->rect().translated(window->geometry().topLeft()));
        m_backdropArea = below;
        m_backdrop = window->grab(below);
    }
    covering().remove(this);
    coverChanged();
}

void AccOverlayDialog::showEvent(QShowEvent *event)
{
    coverParentWindow();
    QDialog::showEvent(event);
}

void AccOverlayDialog::closeEvent(QCloseEvent *event)
{
    QWidget *main = mainWindow();
    if (event->spontaneous() && main && main != this) {
        event->ignore();
        main->close();
        return;
    }
    QDialog::closeEvent(event);
}

bool AccOverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == coveredWindow() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        coverParentWindow();
    if (watched == mainWindow() && event->type() == QEvent::WindowStateChange && m_caption)
        m_caption->syncWindowState();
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
    const QRect below(0, m_backdropArea.top(), width(), height() - m_backdropArea.top());
    painter.drawPixmap(below, m_backdrop);
    painter.fillRect(below, AccColors::color(m_barrier));
}
