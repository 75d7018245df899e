#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QNetworkReply;

// Stops a reply that takes too long and remembers that it did (an abort alone reports a
// cancellation). Until the request is out the connect limit applies; after that the reply limit,
// counted either from the moment the request went out (`Total`) or afresh from every received
// piece (`Idle`). Lives as the reply's child.
class ReplyDeadline : public QObject {
    Q_OBJECT
public:
    enum class Kind { Total, Idle };

    ReplyDeadline(QNetworkReply* reply, std::chrono::milliseconds connectLimit, std::chrono::milliseconds replyLimit,
                  Kind kind);

    bool expired() const { return m_expired; }

private:
    void requestIsOut();
    void received();

    QNetworkReply* m_reply;
    QTimer m_timer;
    std::chrono::milliseconds m_replyLimit;
    Kind m_kind;
    bool m_out = false;
    bool m_expired = false;
};
