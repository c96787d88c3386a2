/*
 * Builds a frameless window from a caption bar, a body that run() fills with the sign-in gate, and
 * resize grips along its edges and corners. A close passes closeEvent() at once when no work is
 * held; otherwise it is refused and closeOnceAllowed() awaits the shell's answer, then queues a
 * second close that m_closeAllowed lets through. Changes of size and of window state both end in
 * placeGrips(), which makes, shows, hides and positions the grips.
 */
#include "screens/acc_korvane_accounting_app.h"

#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_shell_screen.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_resize_grip.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

KorvaneAccountingApp::KorvaneAccountingApp(AccLocaleController &localeController, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint), m_localeController(localeController)
{
    setObjectName(QStringLiteral("korvaneAccountingApp"));
    // The task bar's title follows the language like the caption's.
    const auto retitle = [this] { setWindowTitle(m_localeController.l10n().t(QStringLiteral("app.title"))); };
    retitle();
    connect(&m_localeController, &AccLocaleController::changed, this, retitle);
    setMinimumSize(minimumWindowSize);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(background));
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new AccCaptionBar(this);
    layout->addWidget(m_caption);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("accRootBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    layout->addWidget(m_body, 1);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(initialGeometry(screen->availableGeometry()));
    else
        resize(initialSize);
}

QRect KorvaneAccountingApp::initialGeometry(const QRect &available)
{
    // The order lets the minimum win over the area: 1280 by 800 on a free area of 1024 by 600 is
    // cut to 1024 by 600, then raised to 1024 by 640. Centring that puts its top about 20 pixels
    // above the area, which the clamp below corrects.
    const QSize size = initialSize.boundedTo(available.size()).expandedTo(minimumWindowSize);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    // A window larger than the area (its minimum) keeps its caption in reach.
    placed.moveTopLeft(QPoint(std::max(placed.left(), available.left()), std::max(placed.top(), available.top())));
    return placed;
}

KorvaneAccountingApp::~KorvaneAccountingApp() = default;

void KorvaneAccountingApp::run(AccApi &api)
{
    if (m_gate)
        return;
    m_gate = new AccAuthGate(api, m_localeController, m_body);
    m_bodyLayout->addWidget(m_gate);
}

void KorvaneAccountingApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGrips();
}

void KorvaneAccountingApp::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        m_caption->syncWindowState();
        placeGrips();
    }
}

void KorvaneAccountingApp::closeEvent(QCloseEvent *event)
{
    // There is no gate before run(), and the gate may have no shell to ask; either way the close
    // goes straight through.
    AccShellScreen *shell = m_gate ? m_gate->shell() : nullptr;
    if (m_closeAllowed || !shell || !shell->holdsWork()) {
        QWidget::closeEvent(event);
        return;
    }
    // An event handler cannot wait for an answer, so this close is refused and the window stays
    // open while the coroutine asks.
    event->ignore();
    closeOnceAllowed();
}

QCoro::Task<> KorvaneAccountingApp::closeOnceAllowed()
{
    // Another close attempt while the question is open is also refused by closeEvent() and ends
    // here, so the question is not asked twice.
    if (m_asking)
        co_return;
    m_asking = true;
    // The window can be destroyed during the co_await. After it, no member may be touched until
    // this pointer has been checked.
    const QPointer<KorvaneAccountingApp> self(this);
    bool yes = false;
    if (AccShellScreen *shell = m_gate ? m_gate->shell() : nullptr) {
        QCoro::Task<bool> asking = shell->mayClose();
        yes = co_await std::move(asking);
    } else {
        yes = true;
    }
    if (!self)
        co_return;
    // Cleared on a no as well, so that the next attempt to close asks again.
    m_asking = false;
    if (!yes)
        co_return;
    // Set before the queued close, which would otherwise find the work still held and ask once
    // more.
    m_closeAllowed = true;
    // Once the close that asked has ended (an answer given at once would
    // come while it is still running, and a close then does nothing).
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void KorvaneAccountingApp::placeGrips()
{
    // A maximised window has no edges to drag. The grips are made the first
    // time it has: a window that opens maximised may never need them, and
    // every widget alive takes memory.
    const bool resizable = !isMaximized() && !isFullScreen();
    if (resizable && m_grips.isEmpty()) {
        for (const Qt::Edges edges : {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
                                      Qt::Edges(Qt::BottomEdge), Qt::TopEdge | Qt::LeftEdge,
                                      Qt::TopEdge | Qt::RightEdge, Qt::BottomEdge | Qt::LeftEdge,
                                      Qt::BottomEdge | Qt::RightEdge})
            m_grips << new AccResizeGrip(edges, this);
    }
    for (AccResizeGrip *grip : std::as_const(m_grips)) {
        // Qt leaves a child hidden when it is created after its parent is shown, so new grips need
        // this call as much as those coming back from a maximised window.
        grip->setVisible(resizable);
        if (resizable)
            grip->place();
    }
}
