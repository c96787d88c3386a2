#include "support/acc_settle.h"

#include "support/acc_test_runner.h"
#include "widgets/acc_overlay_dialog.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace AccSettleDetail {

// Counts the events the application delivers, timer ticks aside (a turning
// spinner or a blinking caret ticks for ever; what a tick changes is posted
// and counted).
class EventCounter : public QObject
{
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            ++delivered;
        return false;
    }
};

bool animating(const QWidget *root)
{
    for (const QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

// Whether a dialog over a window is due to draw that window again.
bool backdropDue()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        const auto *dialog = qobject_cast<const AccOverlayDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->backdropDue())
            return true;
    }
    return false;
}

// Runs the event loop a turn at a time (each waiting for something to
// happen: the due drawing at least) until, after a turn, no dialog is due
// to draw the window below again. A turning spinner below makes it due again
// and again, but only in the turn after each drawing (its repaint request is
// posted): the check between turns sees every drawing.
bool backdropsRenewed(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (backdropDue()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace AccSettleDetail

bool accDrainEvents(int timeoutMs)
{
    AccSettleDetail::EventCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const QDeadlineTimer deadline(timeoutMs);
    bool drained = false;
    while (!drained && !deadline.hasExpired()) {
        counter.delivered = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        drained = counter.delivered == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return drained;
}

bool accLookSettled(QWidget *root, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    do {
        if (!accDrainEvents(left())
            || !accWaitUntil([root] { return !AccSettleDetail::animating(root); }, left()))
            return false;
    } while (!accDrainEvents(left()) || AccSettleDetail::animating(root));
    return AccSettleDetail::backdropsRenewed(left()) && accDrainEvents(left());
}
