#pragma once

#include "core/request_limits.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Watches the whole of one request against the `total` and pace limits of its RequestLimits
// (the gap limits are the caller's). The total counts from construction, the pace from the
// first byte moved. `expired` is emitted once; whoever listens stops the request. The pace is
// judged per window: at the end of each one, the bytes moved during it (both directions, as
// reported through `moved`) must reach the least rate times the time the window took.
class RequestDeadline : public QObject {
    Q_OBJECT
public:
    enum class Reason { none, total, pace };

    explicit RequestDeadline(const RequestLimits& limits, QObject* parent = nullptr);

    // How many bytes went out and came in so far, in total.
    void moved(qint64 bytesSoFar);
    void stop();
    Reason reason() const { return m_reason; }
    // For a log line: what was exceeded.
    QString describe() const;

Q_SIGNALS:
    void expired();

private:
    void onTotal();
    void onWindowEnd();
    void expire(Reason reason);

    RequestLimits m_limits;
    QTimer m_total;
    QTimer m_window;
    QElapsedTimer m_windowClock;
    qint64 m_bytes = 0;
    qint64 m_bytesAtWindowStart = 0;
    Reason m_reason = Reason::none;
};
