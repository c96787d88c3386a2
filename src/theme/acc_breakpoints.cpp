/*
 * Sorts a window's width into three sizes, derives dialog and field measures from it, and reports
 * when the size changes. The measures are plain calculations on a width; watching is done by an
 * event filter that follows the widget from window to window and compares each new width with the
 * last known size.
 */
#include "theme/acc_breakpoints.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Watches the window of one widget for the crossing of a threshold.
class AccBreakpointWatcher : public QObject
{
public:
    AccBreakpointWatcher(QWidget *widget, std::function<void(AccBreakpoints)> onChange)
        : QObject(widget), m_widget(widget), m_onChange(std::move(onChange))
    {
        widget->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        // Moving an ancestor sends the widget itself no ParentChange; a later Show picks up the
        // new window.
        case QEvent::ParentChange:
        case QEvent::Show:
            if (watched == m_widget)
                follow();
            break;
        case QEvent::Resize:
            if (watched == m_window)
                check();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        QWidget *window = m_widget ? m_widget->window() : nullptr;
        if (window == m_window)
            return;
        // When the widget is its own window, one filter serves both, and removing it here would
        // end the watch on the widget.
        if (m_window && m_window != m_widget)
            m_window->removeEventFilter(this);
        m_window = window;
        if (m_window && m_window != m_widget)
            m_window->installEventFilter(this);
        check();
    }

    void check()
    {
        if (!m_window)
            return;
        const AccBreakpoints now(m_window->width());
        // The first measurement is only recorded. After that, going from 640 to 880 stays medium
        // and is silent, while 880 to 900 calls onChange.
        if (m_known && now.size() == m_size)
            return;
        const bool first = !m_known;
        m_known = true;
        m_size = now.size();
        if (!first && m_onChange)
            m_onChange(now);
    }

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
    std::function<void(AccBreakpoints)> m_onChange;
    bool m_known = false;
    AccBreakpoints::Size m_size = AccBreakpoints::Size::narrow;
};

} // namespace

AccBreakpoints AccBreakpoints::of(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return AccBreakpoints(window ? window->width() : 0);
}

qreal AccBreakpoints::dialogMaxHeight(qreal preferred, qreal screenHeight) const
{
    return std::min(preferred, screenHeight * (isNarrow() ? 0.94 : 0.88));
}

qreal AccBreakpoints::dialogMaxWidth(qreal preferred) const
{
    // At 500 the insets are 8 each and leave 484; at 700 they are 16 each and leave 668.
    const qreal room = m_width - 2 * dialogHorizontalInset();
    return room <= 0 ? preferred : std::min(preferred, room);
}

qreal AccBreakpoints::fieldWidth(qreal available)
{
    constexpr qreal standard = 240;
    if (available <= 0 || available >= mediumFrom)
        return standard;
    // A narrow bar gives the field all its width (below 120 as well: the
    // field cannot be wider than its bar).
    return available;
}

void AccBreakpoints::watch(QWidget *widget, std::function<void(AccBreakpoints)> onChange)
{
    // The widget owns the watcher as its parent, so no pointer is kept; each call adds another
    // watcher.
    if (widget)
        new AccBreakpointWatcher(widget, std::move(onChange));
}
