/*
 * Turns a caught failure of any kind into text for the user, and supplies a task with nothing to
 * wait for.
 */
#include "core/acc_async.h"

#include "core/acc_api_exception.h"
#include "core/acc_network_errors.h"

#include <stdexcept>

QString accErrorText(std::exception_ptr failure)
{
    if (!failure)
        return QString();
    try {
        // AccApiException is itself a std::exception, so its handler must come first.
        std::rethrow_exception(failure);
    } catch (const AccApiException &error) {
        return error.message();
    } catch (const std::exception &error) {
        return AccNetworkErrors::friendlyMessage(error);
    } catch (...) {
        return AccNetworkErrors::friendlyMessage(std::runtime_error("unknown failure"));
    }
}

QCoro::Task<> accDone()
{
    co_return;
}
