#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// Keeps one copy of the program running. The first start listens on a local socket named
// "zelmo_desktop" (a named pipe on Windows); a later start hands its arguments over and
// is told to end.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    static constexpr auto kName = "zelmo_desktop";

    explicit SingleInstanceGuard(QObject* parent = nullptr);

    // True when another instance took the arguments; this process should then end with 0.
    // False when this process is now the only instance and listens for later starts.
    bool handOverTo(const QStringList& arguments, int connectTimeoutMs = 1000);

    // The full socket name: the pipe name on Windows; a socket in the user's runtime folder
    // elsewhere, so that other accounts on the machine can neither see nor squat it.
    static QString serverName();

Q_SIGNALS:
    void argumentsReceived(const QStringList& arguments);

private:
    void listen();
    void readClient(class QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
