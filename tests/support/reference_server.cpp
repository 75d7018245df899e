#include "support/reference_server.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

ReferenceServer::ReferenceServer(QList<Account> accounts, QStringList extraArguments)
    : m_accounts(std::move(accounts)), m_extraArguments(std::move(extraArguments)) {}

ReferenceServer::~ReferenceServer() {
    stop();
}

QString ReferenceServer::binaryPath() {
    return QStringLiteral(ZELMO_SERVER_BINARY);
}

bool ReferenceServer::isRunning() const {
    return m_process && m_process->state() == QProcess::Running;
}

bool ReferenceServer::start(int timeoutMs) {
    if (binaryPath().isEmpty()) {
        m_error = QStringLiteral("this build has no zelmo-server");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    stop();
    m_output.clear();
    m_baseUrl.clear();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(binaryPath());
    QStringList arguments{QStringLiteral("--data"), m_dir.path() + QStringLiteral("/data"),
                          QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--seed"), QStringLiteral("-")};
    m_process->setArguments(arguments + m_extraArguments);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_LINUX
    // A test that crashes must not leave its server running.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    m_process->start();
    if (!m_process->waitForStarted(timeoutMs)) {
        m_error =
            QStringLiteral("cannot start ") + binaryPath() + QStringLiteral(": ") + m_process->errorString();
        return false;
    }
    QJsonArray seed;
    for (const Account& account : m_accounts) {
        QJsonObject entry{{QStringLiteral("username"), account.username},
                          {QStringLiteral("role"), account.role}};
        if (!account.password.isEmpty())
            entry.insert(QStringLiteral("password"), account.password);
        seed.append(entry);
    }
    m_process->write(QJsonDocument(seed).toJson(QJsonDocument::Compact));
    m_process->closeWriteChannel();

    static const QRegularExpression listening(QStringLiteral("^listening on (http://\\S+)$"),
                                              QRegularExpression::MultilineOption);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        m_output += m_process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
        if (m_process->state() != QProcess::Running) {
            m_error = QStringLiteral("zelmo-server stopped: ") +
                      QString::fromUtf8(m_process->readAllStandardError());
            return false;
        }
        m_process->waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 200)));
    }
    m_error = QStringLiteral("zelmo-server did not report its address in time");
    stop();
    return false;
}

void ReferenceServer::stop() {
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_output += m_process->readAllStandardOutput();
    m_process.reset();
}

std::unique_ptr<ReferenceServer> ReferenceServer::demoWithSupervisor() {
    return std::make_unique<ReferenceServer>(
        QList<Account>{{QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")}},
        QStringList{QStringLiteral("--demo")});
}

QString ReferenceServer::accessToken(const QString& username, const QString& password, int timeoutMs) const {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/v1/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
    QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    const QString token = reply->isFinished()
                              ? QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("access_token")).toString()
                              : QString();
    reply->abort();
    reply->deleteLater();
    return token;
}
