#pragma once

#include "presentation/utils/connectivity_source.h"

// Connectivity that reports what the test tells it, and only once subscribed.
class FakeConnectivitySource final : public ConnectivitySource {
    Q_OBJECT
public:
    using ConnectivitySource::ConnectivitySource;

    void subscribe() override { ++m_subscriptions; }
    int subscriptions() const { return m_subscriptions; }

    // Reports `state` to the subscribers; nothing before the first subscription.
    void report(ConnectivityState state) {
        if (m_subscriptions > 0)
            Q_EMIT changed(state);
    }

private:
    int m_subscriptions = 0;
};
