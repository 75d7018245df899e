#include "data/core/network/serial_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

bool SerialQueue::Awaiter::await_ready() const noexcept {
    if (m_queue.m_busy)
        return false;
    m_queue.m_busy = true;
    return true;
}

void SerialQueue::Awaiter::await_suspend(std::coroutine_handle<> waiter) {
    m_queue.m_waiting.push_back(waiter);
}

void SerialQueue::handOn() {
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The queue stays busy: the turn passes straight to the next waiter.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}
