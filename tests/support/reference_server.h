#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Runs the real zelmo-server binary for integration tests: on a free loopback port, with a
// fresh temporary data folder, and with the accounts a test asks for. The process is killed
// when the object goes away.
//
//     ReferenceServer server({{"boss", "SUPER_ADMIN", "secret"}});
//     QVERIFY2(server.start(), qPrintable(server.errorString()));
//     // requests go to server.baseUrl() + "/v1/…"
//
// Accounts are handed to the server on its standard input (--seed -), so no password is
// written to disk. Extra command-line arguments (for example "--demo") can be passed too.
class ReferenceServer {
public:
    struct Account {
        QString username;
        QString role;     // "SUPER_ADMIN", "ADMIN" or "USER"
        QString password; // empty: an account without password
    };

    explicit ReferenceServer(QList<Account> accounts = {}, QStringList extraArguments = {});
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    // Starts the server and waits, at most `timeoutMs`, for its "listening on" line.
    bool start(int timeoutMs = 30000);
    void stop();

    bool isRunning() const;
    // "http://127.0.0.1:PORT", without the "/v1" version segment.
    QString baseUrl() const { return m_baseUrl; }
    QString dataDir() const { return m_dir.path(); }
    // Everything the server printed on standard output so far.
    QString output() const { return QString::fromUtf8(m_output); }
    QString errorString() const { return m_error; }

    static QString binaryPath();
    // A server with the demo data and the super administrator "boss" (password "boss-pass-1"),
    // as the workspace tests use it; not started yet.
    static std::unique_ptr<ReferenceServer> demoWithSupervisor();
    // Signs in over HTTP and yields the access token; empty when refused or not answered within
    // `timeoutMs`.
    QString accessToken(const QString& username, const QString& password, int timeoutMs = 20000) const;

private:
    QList<Account> m_accounts;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    QString m_baseUrl;
    QString m_error;
};
