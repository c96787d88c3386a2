#pragma once

#include <QCoroTask>

#include <functional>
#include <utility>

// A request made by one row of a data-driven table: an operation on `Target`
// (an endpoint group, the facade) whose result the row does not read.
template<class Target>
using AccCall = std::function<QCoro::Task<>(Target &)>;

template<class T>
QCoro::Task<> accDropResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Wraps `op` (Target & -> QCoro::Task<anything>) as a table row's call:
//     accCall<CustomersApi>([](CustomersApi &api) { return api.listStaff(3, "all", 2025); })
template<class Target, class Op>
AccCall<Target> accCall(Op op)
{
    return [op](Target &target) { return accDropResult(op(target)); };
}
