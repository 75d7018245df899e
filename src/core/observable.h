#pragma once

#include "core/observable_base.h"

#include <functional>
#include <utility>

// A value that tells its watchers when it changes. Setting an equal value is silent;
// refresh() notifies regardless, for values edited in place through update().
template <typename T>
class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T{}, QObject* parent = nullptr)
        : ObservableBase(parent), m_value(std::move(initial)) {}

    const T& get() const { return m_value; }
    const T& operator()() const { return m_value; }

    void set(T value) {
        if constexpr (requires(const T& a, const T& b) { a == b; }) {
            if (m_value == value)
                return;
        }
        m_value = std::move(value);
        Q_EMIT changed();
    }

    // Edits the value in place and notifies once.
    void update(const std::function<void(T&)>& edit) {
        edit(m_value);
        Q_EMIT changed();
    }

    void refresh() { Q_EMIT changed(); }

    // Calls `handler` now and on every change, for as long as `context` lives.
    template <typename Handler>
    QMetaObject::Connection watch(QObject* context, Handler handler) {
        handler(m_value);
        return QObject::connect(this, &ObservableBase::changed, context,
                                [this, handler]() mutable { handler(m_value); });
    }

private:
    T m_value;
};
