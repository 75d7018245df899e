#pragma once

#include "core/local_failure.h"
#include "core/service_registry.h"
#include "domain/modules/update/repositories/update_repository.h"
#include "domain/modules/update/usecases/download_installer_use_case.h"
#include "domain/modules/update/usecases/get_version_info_use_case.h"

#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>

// The update feed in memory, for updater and screen tests without a network: it answers the
// document it was given (absent: nobody is signed in), writes `installerBytes` for a download,
// fails what `failing` names ("getVersionInfo", "downloadInstaller") and records every call as a
// line ("downloadInstaller 1.4.2_dev.exe").
class FakeUpdateRepository final : public UpdateRepository {
public:
    std::optional<VersionInfo> published;
    QByteArray installerBytes = QByteArrayLiteral("MZ an installer");
    QStringList failing;
    QStringList calls;
    QStringList downloadPaths;

    static VersionInfo document(std::optional<QString> test, std::optional<QString> release) {
        const auto entry = [](const std::optional<QString>& version) {
            return version ? std::optional<BuildInfo>(BuildInfo{*version, {}}) : std::nullopt;
        };
        return VersionInfo{.test = entry(test), .release = entry(release)};
    }

    // Registers this repository and the update use cases over it in `registry`.
    static std::shared_ptr<FakeUpdateRepository> install(ServiceRegistry& registry) {
        auto fake = std::make_shared<FakeUpdateRepository>();
        std::shared_ptr<UpdateRepository> repository = fake;
        registry.registerInstance<UpdateRepository>(repository);
        registry.registerInstance(std::make_shared<GetVersionInfoUseCase>(repository));
        registry.registerInstance(std::make_shared<DownloadInstallerUseCase>(repository));
        return fake;
    }

    QCoro::Task<Result<std::optional<VersionInfo>>> getVersionInfo() override {
        calls << QStringLiteral("getVersionInfo");
        if (failing.contains(QStringLiteral("getVersionInfo")))
            co_return Result<std::optional<VersionInfo>>(std::make_shared<LocalFailure>(QStringLiteral("no feed")));
        co_return Result<std::optional<VersionInfo>>(std::optional<VersionInfo>(published));
    }

    QCoro::Task<VoidResult> downloadInstaller(QString fileName, QString path) override {
        calls << QStringLiteral("downloadInstaller ") + fileName;
        downloadPaths << path;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            co_return VoidResult(std::make_shared<LocalFailure>(file.errorString()));
        // A failed download leaves part of the file, as a cut connection would.
        const bool fails = failing.contains(QStringLiteral("downloadInstaller"));
        file.write(fails ? installerBytes.left(installerBytes.size() / 2) : installerBytes);
        file.close();
        if (fails)
            co_return VoidResult(std::make_shared<LocalFailure>(QStringLiteral("cut off")));
        co_return VoidResult(Unit{});
    }
};
