#include "widgets/acc_press_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

namespace {

// When the last press or release of a pointer button was seen, on the clock
// of this program (a window that opens or closes later did not follow it).
QElapsedTimer &lastButtonClock()
{
    static QElapsedTimer clock;
    return clock;
}

int doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

int doubleClickDistance()
{
    return std::max(QGuiApplication::styleHints()->mouseDoubleClickDistance(), 1);
}

void installAtStart()
{
    AccPressGuard::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAtStart)

AccPressGuard *AccPressGuard::instance()
{
    static AccPressGuard *guard = new AccPressGuard;
    return guard;
}

void AccPressGuard::install()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(instance());
}

bool AccPressGuard::guards(const QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Popup:
        return true;
    default:
        return false;
    }
}

void AccPressGuard::noteButton(const QMouseEvent *mouse, bool pressed)
{
    m_seenButton = true;
    m_lastWasPress = pressed;
    m_lastButton = mouse->button();
    m_lastTime = mouse->timestamp();
    m_lastPos = mouse->globalPosition();
    lastButtonClock().start();
}

void AccPressGuard::arm()
{
    if (!m_seenButton || lastButtonClock().elapsed() > doubleClickInterval())
        return;
    m_armed = true;
    m_armTime = m_lastTime;
    m_armPos = m_lastPos;
}

bool AccPressGuard::swallows(const QMouseEvent *mouse)
{
    if (!m_armed)
        return false;
    m_armed = false;
    const quint64 time = mouse->timestamp();
    if (time < m_armTime || time - m_armTime > quint64(doubleClickInterval()))
        return false;
    return (mouse->globalPosition() - m_armPos).manhattanLength() <= doubleClickDistance();
}

bool AccPressGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!watched->isWidgetType())
            break;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // The same press again (handed on to a parent, or its double-click
        // event after the press): as the first time.
        if (m_releaseToSwallow == mouse->button() && mouse->timestamp() == m_swallowedTime)
            return true;
        if (mouse->timestamp() == m_lastTime && m_lastWasPress && mouse->globalPosition() == m_lastPos)
            break;
        // A new press: a release still awaited from before never came here
        // (it went to the window that closed); it must not take this press's.
        m_releaseToSwallow = Qt::NoButton;
        if (swallows(mouse)) {
            m_releaseToSwallow = mouse->button();
            m_swallowedTime = mouse->timestamp();
            ++m_swallowed;
            return true;
        }
        noteButton(mouse, true);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!watched->isWidgetType())
            break;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (m_releaseToSwallow != Qt::NoButton && mouse->button() == m_releaseToSwallow) {
            m_releaseToSwallow = Qt::NoButton;
            return true;
        }
        if (mouse->timestamp() == m_lastTime && !m_lastWasPress && mouse->globalPosition() == m_lastPos)
            break;
        noteButton(mouse, false);
        break;
    }
    case QEvent::Show:
    case QEvent::Hide:
        if (watched->isWidgetType() && guards(static_cast<QWidget *>(watched))) {
            // A dialog that closes under a held button takes that button's
            // release with it. (A pop-up closed by a press beside it may hand
            // that press on to what lies there, with its release.)
            const bool closedUnderPress = event->type() == QEvent::Hide && m_lastWasPress && m_seenButton
                                          && lastButtonClock().elapsed() <= doubleClickInterval()
                                          && static_cast<QWidget *>(watched)->windowType() != Qt::Popup;
            arm();
            if (closedUnderPress && m_releaseToSwallow == Qt::NoButton) {
                m_releaseToSwallow = m_lastButton;
                m_swallowedTime = m_lastTime;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
