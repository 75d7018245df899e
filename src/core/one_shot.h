#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

// A completion signal that fires once; waiting after it fired returns at once.
class OneShot : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool hasFired() const { return m_fired; }

    void fire() {
        if (m_fired)
            return;
        m_fired = true;
        Q_EMIT fired();
    }

    QCoro::Task<> wait() {
        if (!m_fired)
            co_await qCoro(this, &OneShot::fired);
    }

Q_SIGNALS:
    void fired();

private:
    bool m_fired = false;
};
