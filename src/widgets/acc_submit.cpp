/*
 * Awaits a save and turns its outcome into a snack bar text and a bool.
 */
#include "widgets/acc_submit.h"

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_snack_bar.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<bool> accSubmit(QWidget *context, QCoro::Task<> action)
{
    // Turns null if the widget is deleted during the await, so both messages test it first.
    QPointer<QWidget> shown(context);
    QString failure;
    try {
        co_await std::move(action);
        if (shown)
            showAccSnackBar(shown, accT(QStringLiteral("common.saved")));
        co_return true;
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    if (shown)
        showAccSnackBar(shown, failure);
    co_return false;
}
