#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>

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

// The value of a task that waits for no network. A list page is decoded on a worker thread,
// whose answer comes back through the event loop, so that loop is run for a bounded while; a
// task still waiting after it would be a finding, so it aborts. An exception it threw is
// rethrown, since the data sources promise to return failures instead.
template <typename T> T finishedNow(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::Task<> collecting = collect(std::move(task), &value, &error);
    const QDeadlineTimer deadline(10000);
    while (!collecting.isReady() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!collecting.isReady())
        std::abort();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

} // namespace fuzz
