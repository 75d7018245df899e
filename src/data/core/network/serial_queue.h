#pragma once

#include <coroutine>
#include <deque>
#include <utility>

// Lets coroutines through one at a time, in the order they asked. `co_await queue.next()`
// waits for the turn; the returned Turn hands it on when it goes out of scope (also when an
// exception leaves the scope). The next waiter resumes from the event loop, not inside the
// previous one's stack.
class SerialQueue {
public:
    class Turn {
    public:
        explicit Turn(SerialQueue* queue) : m_queue(queue) {}
        Turn(Turn&& other) noexcept : m_queue(std::exchange(other.m_queue, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (m_queue)
                m_queue->handOn();
        }

    private:
        SerialQueue* m_queue;
    };

    class Awaiter {
    public:
        explicit Awaiter(SerialQueue& queue) : m_queue(queue) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Turn await_resume() noexcept { return Turn(&m_queue); }

    private:
        SerialQueue& m_queue;
    };

    SerialQueue() = default;
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    Awaiter next() { return Awaiter(*this); }
    bool isBusy() const { return m_busy; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    void handOn();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
