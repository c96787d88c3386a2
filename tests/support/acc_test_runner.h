#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// Runs a task to completion in a nested event loop and returns its value, or
// rethrows its exception. Throws AccTaskTimeout when it has not finished in
// time (the task itself goes on; its state is kept alive, never dangling).
struct AccTaskTimeout : std::runtime_error
{
    AccTaskTimeout() : std::runtime_error("task did not finish in time") {}
};

namespace AccTestDetail {

template<typename T>
struct RunState
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template<typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

} // namespace AccTestDetail

template<typename T>
T accRunTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto state = std::make_shared<AccTestDetail::RunState<T>>();
    QEventLoop loop;
    state->loop = &loop;
    AccTestDetail::drive<T>(std::move(task), state);
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        loop.exec();
    }
    state->loop = nullptr;
    if (!state->done)
        throw AccTaskTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}

// Spins the event loop until `predicate` holds or the time is up; returns the predicate.
template<typename Predicate>
bool accWaitUntil(Predicate predicate, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (predicate())
            loop.quit();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (predicate())
        return true;
    poll.start(5);
    deadline.start(timeoutMs);
    loop.exec();
    return predicate();
}
