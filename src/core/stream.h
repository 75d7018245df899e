#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

// A single-listener event stream. Events added before anyone listens are buffered and
// delivered, in order, when the listener arrives. Closing ends the stream: the listener
// hears `onDone` after the buffered events, and later additions are dropped.
template <typename T>
class Stream;

template <typename T>
class StreamSubscription {
public:
    StreamSubscription() = default;
    // Stops delivery; the stream's remaining events are dropped.
    void cancel() {
        if (auto state = m_state.lock())
            state->detach();
        m_state.reset();
    }
    bool isActive() const { return !m_state.expired() && m_state.lock()->hasListener(); }

private:
    friend class Stream<T>;
    explicit StreamSubscription(std::weak_ptr<typename Stream<T>::State> state) : m_state(std::move(state)) {}
    std::weak_ptr<typename Stream<T>::State> m_state;
};

template <typename T>
class Stream {
public:
    struct State {
        std::deque<T> buffer;
        std::function<void(const T&)> onData;
        std::function<void()> onDone;
        bool listened = false;
        bool closed = false;
        bool doneDelivered = false;
        bool delivering = false;

        bool hasListener() const { return static_cast<bool>(onData) && !doneDelivered; }
        void detach() {
            onData = nullptr;
            onDone = nullptr;
            buffer.clear();
        }
        void pump() {
            if (delivering)
                return; // a handler that adds to its own stream is served by the outer loop
            delivering = true;
            while (onData && !buffer.empty()) {
                T value = std::move(buffer.front());
                buffer.pop_front();
                auto handler = onData;
                handler(value);
            }
            if (closed && buffer.empty() && listened && !doneDelivered) {
                doneDelivered = true;
                if (auto done = std::move(onDone))
                    done();
                onData = nullptr;
            }
            delivering = false;
        }
    };

    Stream() = default;
    explicit Stream(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    // Only one listener: a second call on the same stream is a programming error.
    StreamSubscription<T> listen(std::function<void(const T&)> onData, std::function<void()> onDone = {}) {
        if (!m_state || m_state->listened)
            throw std::logic_error("stream listened to twice");
        m_state->listened = true;
        m_state->onData = std::move(onData);
        m_state->onDone = std::move(onDone);
        auto state = m_state;
        state->pump();
        return StreamSubscription<T>(state);
    }

private:
    std::shared_ptr<State> m_state;
};

template <typename T>
class StreamController {
public:
    StreamController() : m_state(std::make_shared<typename Stream<T>::State>()) {}

    Stream<T> stream() const { return Stream<T>(m_state); }

    void add(T value) {
        if (m_state->closed)
            return;
        if (m_state->listened && !m_state->onData)
            return; // cancelled: nobody will ever read it
        m_state->buffer.push_back(std::move(value));
        m_state->pump();
    }
    void close() {
        if (m_state->closed)
            return;
        m_state->closed = true;
        m_state->pump();
    }
    bool isClosed() const { return m_state->closed; }
    bool hasListener() const { return m_state->hasListener(); }
    // The listener came and went: nothing added from now on will ever be read.
    bool isCancelled() const { return m_state->listened && !m_state->onData; }

private:
    std::shared_ptr<typename Stream<T>::State> m_state;
};
