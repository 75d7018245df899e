#include "data/modules/update/remote/reply_deadline.h"

#include <QNetworkReply>

ReplyDeadline::ReplyDeadline(QNetworkReply* reply, std::chrono::milliseconds connectLimit,
                             std::chrono::milliseconds replyLimit, Kind kind)
    : QObject(reply), m_reply(reply), m_replyLimit(replyLimit), m_kind(kind) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_expired = true;
        m_reply->abort();
    });
    // Either signal proves the connection stands; a reply can only start arriving after both.
    connect(reply, &QNetworkReply::requestSent, this, &ReplyDeadline::requestIsOut);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyDeadline::requestIsOut);
    connect(reply, &QNetworkReply::downloadProgress, this, &ReplyDeadline::received);
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    m_timer.start(connectLimit);
}

void ReplyDeadline::requestIsOut() {
    if (m_out)
        return;
    m_out = true;
    m_timer.start(m_replyLimit);
}

void ReplyDeadline::received() {
    requestIsOut();
    if (m_kind == Kind::Idle)
        m_timer.start(m_replyLimit);
}
