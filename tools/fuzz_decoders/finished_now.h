#pragma once

#include <QCoroTask>

#include <cstdlib>
#include <exception>
#include <optional>

namespace fuzz {

template <typename T> QCoro::Task<> collect(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* error) {
    try {
        *value = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
}

// The value of a task that must end without the event loop (nothing in it waits for the
// network). A task that is still waiting afterwards would be a finding, so it aborts; an
// exception it threw is rethrown, since the data sources promise to return failures instead.
template <typename T> T finishedNow(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::Task<> collecting = collect(std::move(task), &value, &error);
    if (!collecting.isReady())
        std::abort();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

} // namespace fuzz
