#pragma once

#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// A loopback port where a connection attempt hangs: the listener never accepts and its
// backlog is already full, so the kernel drops the handshake and the client keeps waiting
// for it -- a real connect time-out, without any outside network.
class FullBacklogListener {
public:
    // False when this system completes handshakes anyway; the test then cannot run.
    bool start();
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QList<std::shared_ptr<QTcpSocket>> m_fillers;
};
