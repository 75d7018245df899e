#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

// A door that coroutines wait at while it is shut; opening lets every waiter through.
class Gate final : public QObject {
    Q_OBJECT
public:
    void shut() { m_open = false; }
    void open() {
        m_open = true;
        Q_EMIT opened();
    }
    bool isOpen() const { return m_open; }

    QCoro::Task<> pass() {
        if (!m_open)
            co_await qCoro(this, &Gate::opened);
    }

Q_SIGNALS:
    void opened();

private:
    bool m_open = true;
};
