#pragma once

#include "core/acc_request_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// The asynchronous helpers every page, dialog and screen uses.
//
// accErrorText: the one text for any failure that was caught.
// accRun: starts a task for an owner and hands its result or its failure's
//   text to callbacks, only while the owner lives.
// AccLoadTicket: numbers a page's loads so that only the latest one counts.
//
//     void UnitsPage::reload()
//     {
//         const quint64 load = m_loads.next();
//         setLoading(true);
//         accRun(this, [repos = m_repos] { return repos.inventory().listUnits(); },
//                [this, load](QList<UnitEntity> units) {
//                    if (!m_loads.isCurrent(load)) return;
//                    showUnits(units);
//                },
//                [this, load](const QString &text) {
//                    if (!m_loads.isCurrent(load)) return;
//                    showError(text);
//                });
//     }

// The text shown for a failure: message() of an AccApiException (the
// service's own answer), AccNetworkErrors::friendlyMessage() of any other
// exception, and the unknown-failure text for anything that is not an
// exception. No failure (null) gives "".
//
//     } catch (...) { show(accErrorText(std::current_exception())); }
QString accErrorText(std::exception_ptr failure);

namespace AccAsyncDetail {

template <typename Task>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>>
{
    using type = T;
};

// Calls the failure callback with the text, or with the failure itself when
// that is what it takes (a page that reads the service's answer).
template <typename Failed>
void callFailed(Failed &failed, std::exception_ptr failure)
{
    if constexpr (std::is_invocable_v<Failed &, QString>)
        failed(accErrorText(failure));
    else
        failed(failure);
}

template <typename Start, typename Done, typename Failed>
QCoro::Task<> drive(QPointer<QObject> owner, Start start, Done done, Failed failed)
{
    using T = typename TaskValue<std::invoke_result_t<Start &>>::type;
    std::exception_ptr failure;
    try {
        std::optional<std::invoke_result_t<Start &>> task;
        {
            // The requests the task starts before its first wait belong to the
            // owner. (Never held across a wait: see AccRequestScope::Use.)
            const AccRequestScope::Use inOwner(AccRequestScope::of(owner));
            task.emplace(start());
        }
        if constexpr (std::is_void_v<T>) {
            co_await std::move(*task);
            if (!owner)
                co_return;
            done();
        } else {
            T value = co_await std::move(*task);
            if (!owner)
                co_return;
            done(std::move(value));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!owner)
        co_return;
    try {
        callFailed(failed, failure);
    } catch (...) {
        // A failure callback that fails itself has nobody left to tell.
    }
}

} // namespace AccAsyncDetail

// Runs the task that `start()` returns for `owner` and, once it has ended,
// calls `done` with its value (no argument for a Task<>) or `failed` with the
// failure's text (accErrorText) or, when `failed` takes a std::exception_ptr,
// with the failure itself. Neither is called once `owner` is gone.
//
// - `start` is called at once, with the owner's request scope current: the
//   GET requests the task starts belong to the owner and are aborted when it
//   is destroyed (AccRequestScope); writes run to their end. `start` is kept
//   until the task ends, so what it captures lives as long as the task (a copy
//   of the repositories bundle keeps its repository alive).
// - Every failure is caught: the task's own, and one thrown by `done` (then
//   `failed` is called with it). Nothing escapes into the event loop.
// - The task must not touch the owner after its own waits; the callbacks may
//   (they run only while it lives), and may destroy it.
//
// - The run is returned: a caller that must know when it has ended (an
//   action that keeps its button busy) awaits it; it never throws. Nobody
//   needs to: the run goes on by itself when its task is dropped.
//
//     accRun(this, [api = &m_api, id] { return api->purchases().getPurchase(id); },
//            [this](AccPurchase purchase) { openForm(purchase); },
//            [this](const QString &text) { showAccSnackBar(this, text); });
template <typename Start, typename Done, typename Failed>
QCoro::Task<> accRun(QObject *owner, Start start, Done done, Failed failed)
{
    Q_ASSERT(owner);
    return AccAsyncDetail::drive(QPointer<QObject>(owner), std::move(start), std::move(done), std::move(failed));
}

// Starts the task `start()` returns with `owner`'s request scope current and
// returns it: its GET requests end with the owner. For a read inside a
// coroutine that starts after another wait (a dialog), when the scope that
// accRun made current has long gone:
//
//     const std::optional<Filter> filter = co_await askFilter(page);
//     if (!page || !filter) co_return;
//     const StockCountEntity count = co_await accInScope(page, [&] { return repos.inventory().getStockCount(id); });
template <typename Start>
auto accInScope(QObject *owner, Start start)
{
    const AccRequestScope::Use inOwner(AccRequestScope::of(owner));
    return start();
}

// A task that has ended: for what returns a task and has nothing to wait
// for (an action that only opens a form in place).
QCoro::Task<> accDone();

// The value of `task`, or none when it fails: a read whose failure only
// means that something is not offered (a failed set-up hides the operations
// it would allow). The failure is dropped.
//
//     const std::optional<AccJsonObject> setup = co_await accValueOrNone(api->retailProductsSetup());
template <typename T>
QCoro::Task<std::optional<T>> accValueOrNone(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The loads of a page, numbered: each new load voids the ones before it, so
// that only the answer of the latest one is applied (an earlier answer that
// arrives late is dropped).
//
//     const quint64 load = m_loads.next();
//     ...after the wait...
//     if (!m_loads.isCurrent(load)) return;
class AccLoadTicket
{
public:
    // Starts a load and returns its number; every earlier load is void.
    quint64 next() { return ++m_current; }
    // Voids every load in flight (a search that was cleared) without starting one.
    void voidAll() { ++m_current; }
    // Whether `load` is the latest one started and not voided.
    bool isCurrent(quint64 load) const { return load == m_current; }
    quint64 current() const { return m_current; }

private:
    quint64 m_current = 0;
};
