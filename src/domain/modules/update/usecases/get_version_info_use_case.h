#pragma once

#include "domain/modules/update/repositories/update_repository.h"

#include <memory>

// The version document the server publishes; absent when nobody is signed in.
class GetVersionInfoUseCase {
public:
    explicit GetVersionInfoUseCase(std::shared_ptr<UpdateRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<Result<std::optional<VersionInfo>>> call() { return m_repository->getVersionInfo(); }

private:
    std::shared_ptr<UpdateRepository> m_repository;
};
