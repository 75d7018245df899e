#pragma once

#include "data/core/network/interceptor.h"

#include <QByteArray>

// Stands in for the network: every request is answered, without being sent, with the reply
// it was given. The body goes through the transport's own decoding, so what reaches the
// envelope is what a real reply with these bytes would give.
class ReplyFeed final : public Interceptor {
public:
    void setReply(int status, QByteArray contentType, QByteArray body);

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;

private:
    int m_status = 200;
    QByteArray m_contentType;
    QByteArray m_body;
};
