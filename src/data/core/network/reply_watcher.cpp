#include "data/core/network/reply_watcher.h"

#include "core/logging.h"

#include <QNetworkReply>

ReplyWatcher::ReplyWatcher(QNetworkReply* reply, HttpTimeouts timeouts, bool uploadsBody,
                           ProgressCallback onReceiveProgress, std::shared_ptr<TransferControl> transfer)
    : m_reply(reply), m_timeouts(timeouts), m_onReceiveProgress(std::move(onReceiveProgress)),
      m_transfer(std::move(transfer)), m_uploadsBody(uploadsBody), m_deadline(timeouts),
      m_uploaded(!uploadsBody) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatcher::onTimeout);
    connect(&m_deadline, &RequestDeadline::expired, this, &ReplyWatcher::onDeadline);
    if (!reply || reply->isFinished()) {
        // Nothing more will come; still answer through the event loop like every reply.
        QTimer::singleShot(0, this, &ReplyWatcher::finish);
        return;
    }
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        if (!m_connected)
            arm();
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_connected = true;
        arm();
    });
    // A request without a body reports no upload worth hearing.
    if (uploadsBody)
        connect(reply, &QNetworkReply::uploadProgress, this, &ReplyWatcher::onUploadProgress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatcher::onReplyBytes);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyWatcher::onReplyBytes);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyWatcher::onDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &ReplyWatcher::finish);
    connect(reply, &QObject::destroyed, this, &ReplyWatcher::finish);
    // A transfer stopped earlier never gets here: the transport sends nothing for it.
    if (m_transfer)
        connect(m_transfer.get(), &TransferControl::cancelled, this, &ReplyWatcher::onCancelled);
    arm();
}

ReplyWatcher::Phase ReplyWatcher::phase() const {
    if (!m_connected)
        return Phase::connecting;
    return m_uploaded ? Phase::receiving : Phase::sending;
}

void ReplyWatcher::arm() {
    if (m_done)
        return;
    switch (phase()) {
    case Phase::connecting:
        m_limit = m_timeouts.connect;
        break;
    case Phase::sending:
        m_limit = m_timeouts.send;
        break;
    case Phase::receiving:
        m_limit = m_timeouts.receive;
        break;
    }
    m_sinceProgress.start();
    if (m_limit.count() <= 0)
        m_timer.stop();
    else if (!m_timer.isActive() || m_timer.remainingTime() > m_limit.count())
        m_timer.start(m_limit);
}

void ReplyWatcher::onUploadProgress(qint64 sent, qint64 total) {
    // Qt reports (0, 0) when a reply ends; only bytes that got out count.
    if (sent <= 0)
        return;
    m_connected = true;
    m_sent = qMax(m_sent, sent);
    noteBytes();
    if (total > 0 && sent >= total)
        m_uploaded = true;
    arm();
    if (m_transfer && m_uploadsBody)
        tell(sent, total);
}

void ReplyWatcher::onReplyBytes() {
    // The server answers: whatever was still being uploaded is no longer waited for.
    m_connected = true;
    m_uploaded = true;
    arm();
    if (m_reply && !m_done && m_reply->hasRawHeader("Content-Length"))
        checkSize(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
}

void ReplyWatcher::checkSize(qint64 bytes) {
    if (m_done || m_timeouts.maxBytes <= 0 || bytes <= m_timeouts.maxBytes)
        return;
    m_tooLarge = true;
    stop();
}

void ReplyWatcher::onDownloadProgress(qint64 received, qint64 total) {
    if (received > 0) {
        m_received = qMax(m_received, received);
        noteBytes();
        const QPointer<ReplyWatcher> alive(this);
        onReplyBytes();
        if (alive)
            checkSize(qMax(received, total));
        if (!alive || m_done)
            return;
    }
    // Whoever hears the progress may stop the transfer, which can end this watcher.
    const QPointer<ReplyWatcher> alive(this);
    if (m_onReceiveProgress) {
        try {
            m_onReceiveProgress(received, total);
        } catch (const std::exception& error) {
            qCWarning(lcNetwork) << "a progress callback threw:" << error.what();
        }
    }
    if (alive && m_transfer && !m_uploadsBody)
        tell(received, total);
}

void ReplyWatcher::tell(qint64 done, qint64 total) {
    // Held here: a listener that cancels may end this watcher, and with it its own reference.
    const std::shared_ptr<TransferControl> transfer = m_transfer;
    transfer->report(done, total);
}

void ReplyWatcher::onTimeout() {
    const qint64 left = m_limit.count() - m_sinceProgress.elapsed();
    if (left > 0) {
        m_timer.start(std::chrono::milliseconds(left));
        return;
    }
    timeOutInPhase();
}

void ReplyWatcher::onDeadline() {
    if (!m_done)
        timeOutInPhase();
}

void ReplyWatcher::noteBytes() {
    m_deadline.moved(m_sent + m_received);
}

void ReplyWatcher::timeOutInPhase() {
    switch (phase()) {
    case Phase::connecting:
        m_timedOut = HttpErrorKind::connectionTimeout;
        break;
    case Phase::sending:
        m_timedOut = HttpErrorKind::sendTimeout;
        break;
    case Phase::receiving:
        m_timedOut = HttpErrorKind::receiveTimeout;
        break;
    }
    stop();
}

void ReplyWatcher::onCancelled() {
    if (m_done)
        return;
    m_cancelled = true;
    stop();
}

void ReplyWatcher::stop() {
    // Aborting finishes the reply at once, which may resume the waiter and end this watcher.
    const QPointer<ReplyWatcher> alive(this);
    if (m_reply)
        m_reply->abort();
    if (alive)
        finish();
}

void ReplyWatcher::finish() {
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    m_deadline.stop();
    // Last: the resumed coroutine owns this watcher and may end it.
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}
