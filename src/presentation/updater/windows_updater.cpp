#include "presentation/updater/windows_updater.h"

#include "core/logging.h"
#include "core/private_temp_folder.h"
#include "domain/modules/update/usecases/download_installer_use_case.h"
#include "domain/modules/update/usecases/get_version_info_use_case.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace {
constexpr std::chrono::milliseconds kAfterFetch{1500};
constexpr std::chrono::milliseconds kAfterDownload{700};
constexpr std::chrono::milliseconds kAfterStart{1500};
constexpr std::chrono::milliseconds kBeforeExit{500};
} // namespace

WindowsUpdater::WindowsUpdater(UpdaterOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

WindowsUpdater::~WindowsUpdater() {
    // An installer handed to the system stays for it to run; anything else goes.
    if (m_folder && m_folder->autoRemove())
        discardInstaller();
}

QCoro::Task<WindowsUpdater::Fetched> WindowsUpdater::fetch() {
    const QPointer<WindowsUpdater> self(this);
    const std::shared_ptr<GetVersionInfoUseCase> useCase = m_options.getVersionInfo;
    if (!useCase) {
        qCWarning(lcUpdate) << "the update feed cannot be read: no update module";
        co_return Fetched::failed;
    }
    const Result<std::optional<VersionInfo>> result = co_await useCase->call();
    if (!self)
        co_return Fetched::failed;
    if (result.isFailure()) {
        qCWarning(lcUpdate).noquote() << "no version document:" << result.failure()->toString();
        co_return Fetched::failed;
    }
    if (!result.value())
        co_return Fetched::noSession;
    m_versionInfo = *result.value();
    co_return Fetched::document;
}

QCoro::Task<bool> WindowsUpdater::fetchUpdates() {
    co_return co_await fetch() == Fetched::document;
}

std::optional<QString> WindowsUpdater::nextVersion() const {
    return m_versionInfo ? m_versionInfo->nextVersion(identity().channel()) : std::nullopt;
}

std::optional<bool> WindowsUpdater::needUpdate(const QString& running) const {
    return m_versionInfo ? m_versionInfo->needUpdate(running, identity().channel()) : std::nullopt;
}

QCoro::Task<WindowsUpdater::Outcome> WindowsUpdater::initializeUpdate() {
    const QPointer<WindowsUpdater> self(this);
    const QString running = identity().version();
    const Fetched fetched = co_await fetch();
    if (!self || fetched == Fetched::failed)
        co_return Outcome::failed;
    if (fetched == Fetched::noSession) {
        qCDebug(lcUpdate) << "no update check: nobody is signed in";
        co_return Outcome::noSession;
    }
    co_await QCoro::sleepFor(kAfterFetch);
    if (!self)
        co_return Outcome::failed;
    const std::optional<bool> needed = needUpdate(running);
    if (!needed) {
        qCWarning(lcUpdate) << "the update feed offers no comparable version for the" << identity().channelName()
                            << "channel:" << nextVersion().value_or(QString()) << "against" << running;
        co_return Outcome::failed;
    }
    if (!*needed) {
        qCDebug(lcUpdate) << "no update needed:" << running << "is current";
        co_return Outcome::upToDate;
    }
    const VersionNumber version = *m_versionInfo->publishedVersion(identity().channel());
    qCInfo(lcUpdate) << "updating from" << running << "to" << version.text();
    const bool installed = co_await installUpdate(version);
    if (!self || !installed)
        co_return Outcome::failed;
    if (m_options.quit)
        m_options.quit(0);
    co_return Outcome::installerStarted;
}

QCoro::Task<bool> WindowsUpdater::installUpdate(VersionNumber version) {
    const QPointer<WindowsUpdater> self(this);
    const QString fileName = VersionInfo::installerName(version, identity().channel());
    discardInstaller();
    m_folder = std::make_unique<QTemporaryDir>(PrivateTempFolder::pathTemplate());
    if (!m_folder->isValid()) {
        qCWarning(lcUpdate) << "no private folder for the installer:" << m_folder->errorString();
        co_return false;
    }
    m_installerPath = QDir(m_folder->path()).filePath(fileName);
    const std::shared_ptr<DownloadInstallerUseCase> download = m_options.downloadInstaller;
    if (!download) {
        qCWarning(lcUpdate) << "the installer cannot be downloaded: no update module";
        discardInstaller();
        co_return false;
    }
    const DownloadInstallerParams params{fileName, m_installerPath};
    const VoidResult downloaded = co_await download->call(params);
    if (!self)
        co_return false;
    if (downloaded.isFailure()) {
        qCWarning(lcUpdate).noquote() << "no installer:" << downloaded.failure()->toString();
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
