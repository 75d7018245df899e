#pragma once

#include <QCoroTask>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace test_support {

template <typename T> struct TaskOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Value> value;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> runTaskInto(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = true;
        } else {
            outcome->value = co_await task;
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Runs the task on the event loop until it ends, for at most timeoutMs, and gives its
// value or throws what it threw. Unlike QCoro::waitFor it neither waits without bound nor
// hangs on a task that throws.
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 5000) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    runTaskInto(std::move(task), outcome);
    if (!QTest::qWaitFor([&] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("the task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

} // namespace test_support
