#pragma once

#include <QObject>

// Ties a long transfer (an upload, a report, a ZIP of pictures) to whoever shows it: the transfer
// reports how far it got, the screen may stop it. One per transfer, shared by both sides; it lives
// on the GUI thread.
class TransferControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Stops the transfer: the request in flight is aborted and no further step starts. Only the
    // first call counts.
    void cancel() {
        if (m_cancelled)
            return;
        m_cancelled = true;
        Q_EMIT cancelled();
    }
    bool isCancelled() const { return m_cancelled; }

    // `total` < 0 when it is not known (yet).
    void report(qint64 done, qint64 total) {
        m_done = done;
        m_total = total;
        Q_EMIT progressed(done, total);
    }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }

Q_SIGNALS:
    void cancelled();
    void progressed(qint64 done, qint64 total);

private:
    bool m_cancelled = false;
    qint64 m_done = 0;
    qint64 m_total = -1;
};
