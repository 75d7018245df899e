#include "support/full_backlog_listener.h"

bool FullBacklogListener::start() {
    m_server.setListenBacklogSize(0);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    m_server.pauseAccepting();
    // Fill the accept queue until a handshake no longer completes.
    for (int i = 0; i < 8; ++i) {
        auto filler = std::make_shared<QTcpSocket>();
        filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        if (!filler->waitForConnected(300)) {
            filler->abort();
            return true;
        }
        m_fillers.append(filler);
    }
    return false;
}
