#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// A screen's server actions, one at a time: while one is on its way further ones are ignored
// (a second press sends nothing twice). A refusal is shown in the warning dialog with the
// server's message; the screen stays as it was, so the user can try again.
class OneRequestAtATime : public QObject {
    Q_OBJECT
public:
    // Starts a request; yields the message key of a failure, empty on success.
    using Start = std::function<QCoro::Task<QString>()>;

    explicit OneRequestAtATime(QObject* parent = nullptr);

    bool isBusy() const { return m_busy; }

    // Calls `start` unless a request is on its way, waits for it and shows a refusal. True
    // exactly when the server accepted; false at once while busy, or when `self` is gone.
    static QCoro::Task<bool> run(QPointer<OneRequestAtATime> self, Start start);

private:
    bool m_busy = false;
};
