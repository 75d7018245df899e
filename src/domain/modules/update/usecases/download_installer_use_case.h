#pragma once

#include "domain/modules/update/repositories/update_repository.h"
#include "domain/modules/update/usecases/download_installer_params.h"

#include <memory>

// Downloads an installer of the update feed into a file of the caller's choosing.
class DownloadInstallerUseCase {
public:
    explicit DownloadInstallerUseCase(std::shared_ptr<UpdateRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<VoidResult> call(DownloadInstallerParams params) {
        return m_repository->downloadInstaller(std::move(params.fileName), std::move(params.path));
    }

private:
    std::shared_ptr<UpdateRepository> m_repository;
};
