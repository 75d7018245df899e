#include "support/loopback_http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The sockets die with the listening server, after this object's own members: they must
    // not call back into it on their way out.
    m_server.close();
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

bool LoopbackHttpServer::listen() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackHttpServer::port() const {
    return m_server.serverPort();
}

QString LoopbackHttpServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 LoopbackHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::route(const QByteArray& method, const QString& path, LoopbackResponse response) {
    m_routes.append({{method, path}, std::move(response)});
}

void LoopbackHttpServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_open.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_open.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
    auto it = m_open.find(socket);
    if (it == m_open.end() || socket->readBufferSize() > 0)
        return; // gone, or deliberately not reading any more
    it->buffer += socket->readAll();
    // Answering may close the connection, which removes it; look it up afresh each time.
    for (;;) {
        it = m_open.find(socket);
        if (it == m_open.end() || it->busy || !handleNext(socket, *it))
            return;
    }
}

bool LoopbackHttpServer::handleNext(QTcpSocket* socket, Connection& connection) {
    const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.constFirst().trimmed().split(' ');
    RecordedRequest request;
    request.method = requestLine.value(0);
    request.url = QUrl::fromEncoded(address().toLatin1() + requestLine.value(1));
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }

    LoopbackResponse response = LoopbackResponse::json(404, Json{{"message", "no route"}});
    for (const auto& [key, candidate] : std::as_const(m_routes))
        if (key.first == request.method && key.second == request.url.path(QUrl::FullyEncoded))
            response = candidate;

    if (response.mode == LoopbackResponse::Mode::stallReading) {
        m_requests.append(request);
        connection.busy = true;
        connection.buffer.clear();
        // Small buffers that nobody reads: the kernel's window closes and the upload stalls.
        // A receive buffer set by hand also stops the kernel from growing it.
        socket->setReadBufferSize(4096);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        return false;
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (connection.buffer.size() < bodyStart + contentLength)
        return false;
    request.body = connection.buffer.mid(bodyStart, contentLength);
    connection.buffer.remove(0, bodyStart + contentLength);
    m_requests.append(request);
    respond(socket, response);
    return true;
}

QByteArray LoopbackHttpServer::head(const LoopbackResponse& response) {
    QByteArray text =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) + "\r\n";
    if (response.mode == LoopbackResponse::Mode::endless) {
        text += "Connection: close\r\n";
    } else {
        text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        text += "Connection: keep-alive\r\n";
    }
    for (const auto& [name, value] : response.headers)
        text += name + ": " + value + "\r\n";
    return text + "\r\n";
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const LoopbackResponse& response) {
    Connection& connection = m_open[socket];
    switch (response.mode) {
    case LoopbackResponse::Mode::closeAtOnce:
        connection.busy = true;
        socket->abort();
        return;
    case LoopbackResponse::Mode::neverAnswer:
    case LoopbackResponse::Mode::stallReading:
        connection.busy = true;
        return;
    case LoopbackResponse::Mode::stallBody:
        connection.busy = true;
        socket->write(head(response) + response.body.left(response.body.size() / 2));
        return;
    case LoopbackResponse::Mode::trickle:
        connection.busy = true;
        socket->write(head(response));
        writeChunks(socket, response.body, qMax(1, response.chunks), response.intervalMs, 0);
        return;
    case LoopbackResponse::Mode::endless: {
        connection.busy = true;
        socket->write(head(response));
        // Owned by the socket: it stops when the client goes.
        auto* pump = new QTimer(socket);
        const QByteArray body = response.body;
        connect(pump, &QTimer::timeout, socket, [socket, body] {
            if (socket->bytesToWrite() < 4 * body.size() + 65536)
                socket->write(body);
        });
        pump->start(response.intervalMs);
        return;
    }
    case LoopbackResponse::Mode::answer:
        break;
    }
    if (response.delayMs <= 0) {
        socket->write(head(response) + response.body);
        return;
    }
    connection.busy = true;
    QTimer::singleShot(response.delayMs, socket, [this, socket, response] {
        if (!m_open.contains(socket))
            return;
        socket->write(head(response) + response.body);
        m_open[socket].busy = false;
        onReadyRead(socket);
    });
}

void LoopbackHttpServer::writeChunks(QTcpSocket* socket, const QByteArray& body, int pieces, int intervalMs,
                                     int sent) {
    QTimer::singleShot(intervalMs, socket, [this, socket, body, pieces, intervalMs, sent] {
        if (!m_open.contains(socket))
            return;
        const qsizetype size = (body.size() + pieces - 1) / pieces;
        socket->write(body.mid(sent * size, size));
        if (sent + 1 < pieces) {
            writeChunks(socket, body, pieces, intervalMs, sent + 1);
            return;
        }
        m_open[socket].busy = false;
        onReadyRead(socket);
    });
}
