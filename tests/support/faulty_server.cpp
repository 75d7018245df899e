#include "support/faulty_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
// The head with any Connection header replaced by "Connection: close".
QByteArray closingHead(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    QByteArray out;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.toLower().startsWith("connection:"))
            continue;
        out += trimmed + "\r\n";
    }
    return out + "Connection: close\r\n\r\n";
}

qint64 contentLengthOf(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

QByteArray answer(int status, const QByteArray& reason, const QByteArray& contentType, const QByteArray& body,
                  const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
           "Connection: close\r\n\r\n" + body;
}
} // namespace

FaultyServer::FaultyServer(QString upstream, QObject* parent)
    : QObject(parent), m_upstream(std::move(upstream)), m_upstreamPort(quint16(QUrl(m_upstream).port())) {
    connect(&m_server, &QTcpServer::newConnection, this, &FaultyServer::onNewConnection);
}

FaultyServer::~FaultyServer() {
    m_server.close();
    dropEveryConnection();
}

bool FaultyServer::listen() {
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server.serverPort();
    return true;
}

QString FaultyServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FaultyServer::setFault(NetworkFault fault, const QByteArray& method, const QString& path) {
    m_rule = Rule{fault, method, path};
    m_faulted = 0;
    if (fault == NetworkFault::refused) {
        m_server.close();
        dropEveryConnection();
    }
}

void FaultyServer::clearFault() {
    const bool wasRefusing = m_rule && m_rule->fault == NetworkFault::refused;
    m_rule.reset();
    // Whatever a fault left hanging goes; the next request starts afresh.
    dropEveryConnection();
    if (wasRefusing)
        listen();
}

void FaultyServer::dropEveryConnection() {
    const QList<QTcpSocket*> open = m_clients.keys();
    m_clients.clear();
    for (QTcpSocket* socket : open) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FaultyServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_clients.insert(socket, Client{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_clients.remove(socket))
                socket->deleteLater();
        });
    }
}

void FaultyServer::onReadyRead(QTcpSocket* socket) {
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    it->buffer += socket->readAll();
    if (it->handled)
        return; // one exchange per connection
    const qsizetype headEnd = it->buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = it->buffer.left(headEnd + 2);
    const qint64 length = contentLengthOf(head);
    if (it->buffer.size() < headEnd + 4 + length)
        return;
    it->handled = true;
    const QByteArray body = it->buffer.mid(headEnd + 4, length);

    const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
    const QByteArray method = requestLine.value(0);
    const QString path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
    const QString& route = m_rule ? m_rule->path : QString();
    const bool onRoute = route.endsWith(QLatin1Char('*')) ? path.startsWith(route.chopped(1)) : path == route;
    if (m_rule && (m_rule->method.isEmpty() || m_rule->method == method) && onRoute) {
        ++m_faulted;
        play(socket, m_rule->fault);
        return;
    }
    ++m_forwarded;
    forward(socket, head, body);
}

void FaultyServer::play(QTcpSocket* socket, NetworkFault fault) {
    switch (fault) {
    case NetworkFault::hang:
    case NetworkFault::refused: // a connection made before the port closed: as good as hanging
        return;
    case NetworkFault::unauthorised:
        socket->write(answer(401, "Unauthorized", "application/json", R"({"message":"Invalid token."})"));
        break;
    case NetworkFault::serverError:
        socket->write(answer(500, "Internal Server Error", "application/json",
                             R"({"message":"The server could not do that."})"));
        break;
    case NetworkFault::redirect:
        socket->write(answer(302, "Found", "text/plain", {},
                             "Location: " + m_upstream.toLatin1() + "/v1/elsewhere\r\n"));
        break;
    case NetworkFault::notJson:
        socket->write(answer(200, "OK", "text/html", "<html><body>Gateway says hello</body></html>"));
        break;
    case NetworkFault::cutBody: {
        const QByteArray whole = answer(200, "OK", "application/json", QByteArray(4000, ' ') + "{}");
        socket->write(whole.left(whole.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    case NetworkFault::drip: {
        socket->write(answer(200, "OK", "application/octet-stream", {}).replace("Content-Length: 0",
                                                                               "Content-Length: 100000"));
        auto* timer = new QTimer(socket);
        const QPointer<QTcpSocket> alive(socket);
        connect(timer, &QTimer::timeout, socket, [alive] {
            if (alive && alive->state() == QAbstractSocket::ConnectedState)
                alive->write("x");
        });
        timer->start(dripIntervalMs);
        return;
    }
    }
    socket->flush();
    socket->disconnectFromHost();
}

void FaultyServer::forward(QTcpSocket* socket, const QByteArray& head, const QByteArray& body) {
    auto* upstream = new QTcpSocket(socket);
    auto replyHeadDone = std::make_shared<bool>(false);
    auto replyBuffer = std::make_shared<QByteArray>();
    const QPointer<QTcpSocket> client(socket);
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, request = closingHead(head) + body] {
        upstream->write(request);
    });
    connect(upstream, &QTcpSocket::readyRead, upstream, [upstream, client, replyHeadDone, replyBuffer] {
        if (!client)
            return;
        if (client->state() != QAbstractSocket::ConnectedState)
            return;
        if (*replyHeadDone) {
            client->write(upstream->readAll());
            return;
        }
        *replyBuffer += upstream->readAll();
        const qsizetype end = replyBuffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        *replyHeadDone = true;
        client->write(closingHead(replyBuffer->left(end + 2)) + replyBuffer->mid(end + 4));
        replyBuffer->clear();
    });
    const auto finish = [upstream, client] {
        if (!client || client->state() != QAbstractSocket::ConnectedState)
            return;
        client->write(upstream->readAll());
        client->flush();
        client->disconnectFromHost();
    };
    connect(upstream, &QTcpSocket::disconnected, upstream, finish);
    // The server closing after its reply is the normal end; anything else leaves no reply.
    connect(upstream, &QTcpSocket::errorOccurred, upstream, [client](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError && client)
            client->abort();
    });
    upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
}
