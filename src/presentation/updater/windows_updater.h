#pragma once

#include "core/observable.h"
#include "models/modules/update/version_info.h"
#include "models/modules/update/version_number.h"
#include "presentation/updater/updater_options.h"

#include <QCoroTask>
#include <QObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// Keeps the program current from its server (on every platform, despite the name): reads the
// version document through the update repository, and when the channel's newest version is
// newer than the running one, downloads that version's installer, has it verified, starts it
// and ends the program. Which entry counts and what is newer is the document's own rule
// (VersionInfo). Every failure ends the check quietly (logged, never shown).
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

    const AppIdentity& identity() const { return m_options.identity; }

    // Reads the version document, which becomes versionInfo(). False without a session and on
    // any failure.
    QCoro::Task<bool> fetchUpdates();
    const std::optional<VersionInfo>& versionInfo() const { return m_versionInfo; }
    // The followed channel's last_version, absent without a document or without that entry.
    std::optional<QString> nextVersion() const;
    // Yes only when the published version is greater than `running`; absent when either
    // is no version (see VersionNumber) or there is no published one.
    std::optional<bool> needUpdate(const QString& running) const;

    // Downloads the installer of `version` on the followed channel into a fresh private folder,
    // under its feed name, has it verified and starts it. On failure the file is gone.
    QCoro::Task<bool> installUpdate(VersionNumber version);

    // The whole check, for the running version of the identity.
    QCoro::Task<Outcome> initializeUpdate();

    // The translation key of the current step.
    Observable<std::optional<QString>> status{QStringLiteral("updater_checking_update")};

    // Where the last installer was (or would have been) written; empty before a download.
    QString installerPath() const { return m_installerPath; }

private:
    enum class Fetched { document, noSession, failed };
    QCoro::Task<Fetched> fetch();
    bool verifyAndStart(const QString& path);
    void discardInstaller();

    UpdaterOptions m_options;
    std::optional<VersionInfo> m_versionInfo;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_installerPath;
};
