#pragma once

#include "core/request_deadline.h"
#include "data/core/network/http_client_options.h"
#include "data/core/network/http_error.h"
#include "data/core/network/request_options.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <optional>

class QNetworkReply;

// Keeps the three time-outs of one reply, tells the reply's transfer (when there is one) how far
// it got, stops the reply when the transfer is cancelled, and says when it is done.
//
// Phases: connecting until the request gets out (no signal tells "connected" directly;
// the first request bytes or reply bytes prove it), then sending while a body is being
// uploaded, then receiving. Each phase has its own limit, restarted by every sign of
// progress in that phase. A reused connection emits no socketStartedConnecting, so the
// connect limit also runs from the start. An abort reports OperationCanceledError, hence
// the flags that remember which limit, or whether a cancel, ended the reply.
//
// The whole-request limits (total time, least pace) are a RequestDeadline's; when one of them
// ends the reply, it counts as the time-out of the phase it was in, so the user hears the same
// as for a gap, and `deadlineText()` says which.
//
// The transfer hears the upload (bytes sent of the body's size) of a request with a body and
// the download (bytes received of the announced size, -1 when none) of any other, so one bar
// never runs twice.
//
// `co_await watcher.finished()` resumes the waiting coroutine straight from the reply's
// finished signal, as awaiting the reply itself would; the watcher may be gone when that
// call returns, so nothing touches it afterwards.
class ReplyWatcher : public QObject {
    Q_OBJECT
public:
    class Finished {
    public:
        explicit Finished(ReplyWatcher& watcher) : m_watcher(watcher) {}
        bool await_ready() const noexcept { return m_watcher.m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { m_watcher.m_waiter = waiter; }
        void await_resume() const noexcept {}

    private:
        ReplyWatcher& m_watcher;
    };

    ReplyWatcher(QNetworkReply* reply, HttpTimeouts timeouts, bool uploadsBody,
                 ProgressCallback onReceiveProgress, std::shared_ptr<TransferControl> transfer = nullptr);

    Finished finished() { return Finished(*this); }
    bool isDone() const { return m_done; }
    std::optional<HttpErrorKind> timedOut() const { return m_timedOut; }
    bool wasConnected() const { return m_connected; }
    bool wasCancelled() const { return m_cancelled; }
    // The reply brought or announced more than `maxBytes` of its limits and was stopped.
    bool wasTooLarge() const { return m_tooLarge; }
    bool overTotalTime() const { return m_deadline.reason() == RequestDeadline::Reason::total; }
    // Empty unless a whole-request limit ended the reply.
    QString deadlineText() const { return m_deadline.describe(); }

private:
    enum class Phase { connecting, sending, receiving };

    Phase phase() const;
    void arm();
    void onUploadProgress(qint64 sent, qint64 total);
    void onReplyBytes();
    void onDownloadProgress(qint64 received, qint64 total);
    void onTimeout();
    void onDeadline();
    void timeOutInPhase();
    void noteBytes();
    void onCancelled();
    // Stops the reply once it is known to bring more than it may.
    void checkSize(qint64 bytes);
    // Reports progress to the transfer; the watcher may be gone when this returns.
    void tell(qint64 done, qint64 total);
    // Aborts the reply and finishes; the watcher may be gone when this returns.
    void stop();
    void finish();

    QPointer<QNetworkReply> m_reply;
    HttpTimeouts m_timeouts;
    ProgressCallback m_onReceiveProgress;
    std::shared_ptr<TransferControl> m_transfer;
    bool m_uploadsBody = false;
    // Progress only notes the time; the timer is moved when it fires early or when a phase
    // with a shorter limit begins, so a busy download does not restart it per chunk.
    QTimer m_timer;
    QElapsedTimer m_sinceProgress;
    RequestDeadline m_deadline;
    qint64 m_sent = 0;
    qint64 m_received = 0;
    std::chrono::milliseconds m_limit{0};
    bool m_connected = false;
    bool m_uploaded = false;
    bool m_done = false;
    std::optional<HttpErrorKind> m_timedOut;
    bool m_cancelled = false;
    bool m_tooLarge = false;
    std::coroutine_handle<> m_waiter;
};
