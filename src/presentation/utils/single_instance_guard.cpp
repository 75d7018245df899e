#include "presentation/utils/single_instance_guard.h"

#include "core/json.h"
#include "core/logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// A handed-over argument list is small; anything longer is not one of ours.
constexpr qint64 kMaxMessage = 64 * 1024;
} // namespace

SingleInstanceGuard::SingleInstanceGuard(QObject* parent) : QObject(parent) {}

QString SingleInstanceGuard::serverName() {
#ifdef Q_OS_WIN
    return QString::fromLatin1(kName);
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QString::fromLatin1(kName));
#endif
}

bool SingleInstanceGuard::handOverTo(const QStringList& arguments, int connectTimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (socket.waitForConnected(connectTimeoutMs)) {
        Json list = Json::array();
        for (const QString& argument : arguments)
            list.push_back(toStd(argument));
        socket.write(QByteArray::fromStdString(list.dump()) + '\n');
        socket.waitForBytesWritten(connectTimeoutMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(connectTimeoutMs);
        return true;
    }
    listen();
    return false;
}

void SingleInstanceGuard::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed run would block listening.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        qCWarning(lcApp) << "single-instance socket unavailable:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readClient(socket); });
        }
    });
}

void SingleInstanceGuard::readClient(QLocalSocket* socket) {
    if (socket->bytesAvailable() > kMaxMessage) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    const Json list = Json::parse(socket->readLine().toStdString(), nullptr, false);
    QStringList arguments;
    if (list.is_array())
        for (const Json& item : list)
            if (item.is_string())
                arguments << fromStd(item.get<std::string>());
    Q_EMIT argumentsReceived(arguments);
}
