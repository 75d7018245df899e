#pragma once

#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/download_bundle_pdf_params.h"

#include <memory>

// Writes the bundle's PDF report into a local folder; yields the written file.
class DownloadBundlePdfUseCase {
public:
    explicit DownloadBundlePdfUseCase(std::shared_ptr<BundleRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(DownloadBundlePdfParams params) {
        return m_repository->downloadBundlePdf(std::move(params.bundleName), std::move(params.directory),
                                               std::move(params.transfer));
    }

private:
    std::shared_ptr<BundleRepository> m_repository;
};
