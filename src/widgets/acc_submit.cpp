#include "widgets/acc_submit.h"

#include "core/acc_api_exception.h"
#include "core/acc_network_errors.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>

QCoro::Task<bool> accSubmit(QWidget *context, QCoro::Task<> action)
{
    QPointer<QWidget> shown(context);
    QString failure;
    try {
        co_await std::move(action);
        if (shown)
            showAccSnackBar(shown, accT(QStringLiteral("common.saved")));
        co_return true;
    } catch (const AccApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = AccNetworkErrors::friendlyMessage(error);
    } catch (...) {
        failure = AccNetworkErrors::friendlyMessage(std::runtime_error("unknown failure"));
    }
    if (shown)
        showAccSnackBar(shown, failure);
    co_return false;
}
