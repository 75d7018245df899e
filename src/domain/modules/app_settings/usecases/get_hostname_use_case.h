#pragma once

#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

// The versioned base address requests go to; the settings store is not read.
class GetHostnameUseCase {
public:
    explicit GetHostnameUseCase(std::shared_ptr<AppSettingsRepository> repository)
        : m_repository(std::move(repository)) {}

    QString call() const { return m_repository->getHostname(); }

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
};
