#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// What a task ended with: its value, or its failure kept for later. For reads
// in a row where the failure of one decides whether the next is still asked
// and which failure is shown at the end (accRun and accValueOrNone end at the
// first failure or drop it).
//
//     auto categories = accOutcome(readCategories());
//     const AccOutcome<QList<Row>> got = co_await std::move(categories);
//     if (got.failure && !accApiRefusal(got.failure)) ...
template <typename T>
struct AccOutcome
{
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<AccOutcome<T>> accOutcome(QCoro::Task<T> task)
{
    AccOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}
