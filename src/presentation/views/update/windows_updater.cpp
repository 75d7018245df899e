#include "presentation/views/update/windows_updater.h"

#include "core/json.h"
#include "core/logging.h"
#include "core/private_temp_folder.h"
#include "core/request_deadline.h"
#include "presentation/views/update/reply_deadline.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>

namespace {
constexpr std::chrono::milliseconds kAfterFetch{1500};
constexpr std::chrono::milliseconds kAfterDownload{700};
constexpr std::chrono::milliseconds kAfterStart{1500};
constexpr std::chrono::milliseconds kBeforeExit{500};
// A version document is a few hundred bytes; anything far larger is no feed.
constexpr qint64 kMaxFeedSize = 1024 * 1024;

bool isSuccess(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

QString failureOf(const QNetworkReply* reply, const ReplyDeadline* deadline) {
    if (deadline->expired())
        return QStringLiteral("no answer in time");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return QStringLiteral("HTTP %1").arg(status.toInt());
    return reply->errorString();
}
} // namespace

WindowsUpdater::WindowsUpdater(UpdaterOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

WindowsUpdater::~WindowsUpdater() {
    // An installer handed to the system stays for it to run; anything else goes.
    if (m_folder && m_folder->autoRemove())
        discardInstaller();
}

QString WindowsUpdater::channelSuffix() const {
    return m_options.isRelease ? QString() : QStringLiteral("_dev");
}

QNetworkRequest WindowsUpdater::requestTo(const QString& url) const {
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    return request;
}

QCoro::Task<bool> WindowsUpdater::fetchUpdates() {
    const QPointer<WindowsUpdater> self(this);
    const QPointer<QNetworkReply> reply = m_network.get(requestTo(m_fetchUrl));
    const QPointer<ReplyDeadline> deadline = new ReplyDeadline(reply, m_options.connectTimeout,
                                                               m_options.replyTimeout, ReplyDeadline::Kind::Total);
    auto tooLarge = std::make_shared<bool>(false);
    const auto limitSize = [reply, tooLarge](qint64 received, qint64) {
        if (received > kMaxFeedSize && reply) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, limitSize);
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!self || !reply)
        co_return false;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || !isSuccess(reply) || *tooLarge) {
        qCWarning(lcUpdate) << "the update feed could not be read:"
                            << (*tooLarge ? QStringLiteral("too large") : failureOf(reply, deadline));
        co_return false;
    }
    try {
        const QByteArray body = reply->readAll();
        m_versionInfo = VersionInfo::fromJson(Json::parse(body.begin(), body.end()));
    } catch (const std::exception& error) {
        qCWarning(lcUpdate) << "the update feed is no version document:" << error.what();
        co_return false;
    }
    co_return true;
}

std::optional<QString> WindowsUpdater::nextVersion() const {
    if (!m_versionInfo)
        return std::nullopt;
    const std::optional<BuildInfo>& entry = m_options.isRelease ? m_versionInfo->release : m_versionInfo->test;
    return entry ? std::optional<QString>(entry->lastVersion) : std::nullopt;
}

std::optional<bool> WindowsUpdater::needUpdate(const QString& runningVersion) const {
    const std::optional<QString> next = nextVersion();
    const std::optional<VersionNumber> published = next ? VersionNumber::parse(*next) : std::nullopt;
    const std::optional<VersionNumber> running = VersionNumber::parse(runningVersion);
    if (!published || !running)
        return std::nullopt;
    return *published > *running;
}

QCoro::Task<WindowsUpdater::Outcome> WindowsUpdater::initializeUpdate(QString base, std::optional<QString> accessToken,
                                                                     QString runningVersion) {
    const QPointer<WindowsUpdater> self(this);
    if (!accessToken || accessToken->isEmpty()) {
        qCDebug(lcUpdate) << "no update check: nobody is signed in";
        co_return Outcome::noSession;
    }
    m_fetchUrl = base + QStringLiteral("/file/appcast/versions.json");
    setHeaders({{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + accessToken->toUtf8()}});
    const bool fetched = co_await fetchUpdates();
    if (!self || !fetched)
        co_return Outcome::failed;
    co_await QCoro::sleepFor(kAfterFetch);
    if (!self)
        co_return Outcome::failed;
    const std::optional<bool> needed = needUpdate(runningVersion);
    if (!needed) {
        qCWarning(lcUpdate) << "the update feed offers no comparable version for the"
                            << (isRelease() ? "release" : "test") << "channel:" << nextVersion().value_or(QString())
                            << "against" << runningVersion;
        co_return Outcome::failed;
    }
    if (!*needed) {
        qCDebug(lcUpdate) << "no update needed:" << runningVersion << "is current";
        co_return Outcome::upToDate;
    }
    const VersionNumber version = *VersionNumber::parse(*nextVersion());
    qCInfo(lcUpdate) << "updating from" << runningVersion << "to" << version.text();
    const bool installed = co_await installUpdate(base, version);
    if (!self || !installed)
        co_return Outcome::failed;
    if (m_options.quit)
        m_options.quit(0);
    co_return Outcome::installerStarted;
}

QCoro::Task<bool> WindowsUpdater::installUpdate(QString base, VersionNumber version) {
    const QPointer<WindowsUpdater> self(this);
    // The name comes from the checked version only (digits and dots), never from the server.
    const QString fileName = version.text() + channelSuffix() + QStringLiteral(".exe");
    discardInstaller();
    m_folder = std::make_unique<QTemporaryDir>(PrivateTempFolder::pathTemplate());
    if (!m_folder->isValid()) {
        qCWarning(lcUpdate) << "no private folder for the installer:" << m_folder->errorString();
        co_return false;
    }
    m_installerPath = QDir(m_folder->path()).filePath(fileName);
    const bool downloaded = co_await download(base + QStringLiteral("/file/appcast/") + fileName, m_installerPath);
    if (!self)
        co_return false;
    if (!downloaded) {
        discardInstaller();
        co_return false;
    }
    status.set(QStringLiteral("updater_downloaded"));
    co_await QCoro::sleepFor(kAfterDownload);
    if (!self)
        co_return false;
    status.set(QStringLiteral("updater_updating"));
    if (!verifyAndStart(m_installerPath)) {
        discardInstaller();
        co_return false;
    }
    // The installer runs from this folder: it must outlive the program.
    m_folder->setAutoRemove(false);
    co_await QCoro::sleepFor(kAfterStart);
    if (!self)
        co_return true;
    status.set(QStringLiteral("updater_almost"));
    co_await QCoro::sleepFor(kBeforeExit);
    co_return true;
}

QCoro::Task<bool> WindowsUpdater::download(QString url, QString path) {
    const QPointer<WindowsUpdater> self(this);
    auto file = std::make_shared<QFile>(path);
    // NewOnly: whatever lies there already is never written through or replaced.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCWarning(lcUpdate) << "the installer file could not be created:" << file->errorString();
        co_return false;
    }
    const QPointer<QNetworkReply> reply = m_network.get(requestTo(url));
    const QPointer<ReplyDeadline> deadline = new ReplyDeadline(
        reply, m_options.connectTimeout, m_options.installerIdleTimeout, ReplyDeadline::Kind::Idle);
    // The idle limit restarts with every byte; a dripping download is caught by its pace.
    auto* pace = new RequestDeadline(m_options.installerPace, reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, pace, &RequestDeadline::moved);
    QObject::connect(pace, &RequestDeadline::expired, reply, &QNetworkReply::abort);
    auto writeFailed = std::make_shared<bool>(false);
    const auto writePiece = [reply, file, writeFailed] {
        if (!reply || *writeFailed || !isSuccess(reply))
            return; // a refusal's body is no installer
        const QByteArray piece = reply->readAll();
        if (file->write(piece) != piece.size()) {
            *writeFailed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, writePiece);
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    if (!self || !reply)
        co_return false;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || !isSuccess(reply) || *writeFailed) {
        qCWarning(lcUpdate) << "the installer could not be downloaded:"
                            << (*writeFailed                                    ? file->errorString()
                                : pace->reason() != RequestDeadline::Reason::none ? pace->describe()
                                                                                  : failureOf(reply, deadline));
        co_return false;
    }
    const QByteArray rest = reply->readAll();
    if (file->write(rest) != rest.size() || !file->flush()) {
        qCWarning(lcUpdate) << "the installer could not be written:" << file->errorString();
        co_return false;
    }
    file->close();
    co_return true;
}

bool WindowsUpdater::verifyAndStart(const QString& path) {
    const std::shared_ptr<InstallerVerifier> verifier = m_options.verifier;
    if (!verifier) {
        qCWarning(lcUpdate) << "installer refused: nothing can verify it";
        return false;
    }
    const InstallerVerdict verdict = verifier->verify(std::filesystem::path(path.toStdU16String()));
    if (!verdict.trusted) {
        qCWarning(lcUpdate) << "installer refused:" << QString::fromStdString(verdict.reason);
        return false;
    }
    if (!m_options.starter || !m_options.starter->start(path)) {
        qCWarning(lcUpdate) << "the verified installer could not be started";
        return false;
    }
    qCInfo(lcUpdate) << "the installer runs";
    return true;
}

void WindowsUpdater::discardInstaller() {
    if (!m_installerPath.isEmpty() && QFile::exists(m_installerPath) && !QFile::remove(m_installerPath))
        qCWarning(lcUpdate) << "the refused installer could not be deleted";
    m_folder.reset(); // removes the private folder with anything left in it
}
