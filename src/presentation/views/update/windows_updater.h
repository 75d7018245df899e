#pragma once

#include "core/observable.h"
#include "models/modules/update/version_info.h"
#include "models/modules/update/version_number.h"
#include "presentation/views/update/updater_options.h"

#include <QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// Keeps the program current from its server (on every platform, despite the name): reads the
// update feed, and when the channel's newest version is newer than the running one, downloads
// that version's installer, has it verified, starts it and ends the program. It has its own
// HTTP client without the request engine's interceptors, with the time-outs of its options; it
// never follows redirects. Every failure ends the check quietly (logged, never shown).
class WindowsUpdater : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        noSession,        // nobody signed in: nothing asked
        upToDate,         // the published version is not newer
        failed,           // no usable feed, a download or verification that failed, a time-out
        installerStarted, // and the program was told to end
    };
    Q_ENUM(Outcome)

    explicit WindowsUpdater(UpdaterOptions options, QObject* parent = nullptr);
    ~WindowsUpdater() override;

    bool isRelease() const { return m_options.isRelease; }
    // "" on the release channel, "_dev" on the test channel.
    QString channelSuffix() const;

    // Replaces the headers every request carries.
    void setHeaders(QList<QPair<QByteArray, QByteArray>> headers) { m_headers = std::move(headers); }
    QString fetchUrl() const { return m_fetchUrl; }
    void setFetchUrl(QString url) { m_fetchUrl = std::move(url); }

    // GET fetchUrl(); the reply must be a version document, which becomes versionInfo(). False
    // on any failure.
    QCoro::Task<bool> fetchUpdates();
    const std::optional<VersionInfo>& versionInfo() const { return m_versionInfo; }
    // The followed channel's last_version, absent without a document or without that entry.
    std::optional<QString> nextVersion() const;
    // Yes only when the published version is greater than `runningVersion`; absent when either
    // is no version (see VersionNumber) or there is no published one.
    std::optional<bool> needUpdate(const QString& runningVersion) const;

    // Downloads base + "/file/appcast/" + version + channel suffix + ".exe" into a fresh private
    // folder, under that same name, has it verified and starts it. On failure the file is gone.
    QCoro::Task<bool> installUpdate(QString base, VersionNumber version);

    // The whole check against the versioned base address `base`.
    QCoro::Task<Outcome> initializeUpdate(QString base, std::optional<QString> accessToken, QString runningVersion);

    // The translation key of the current step.
    Observable<std::optional<QString>> status{QStringLiteral("updater_checking_update")};

    // Where the last installer was (or would have been) written; empty before a download.
    QString installerPath() const { return m_installerPath; }

private:
    QNetworkRequest requestTo(const QString& url) const;
    // The installer's bytes into `path`, created afresh; false on any failure.
    QCoro::Task<bool> download(QString url, QString path);
    bool verifyAndStart(const QString& path);
    void discardInstaller();

    UpdaterOptions m_options;
    QNetworkAccessManager m_network;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QString m_fetchUrl;
    std::optional<VersionInfo> m_versionInfo;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_installerPath;
};
