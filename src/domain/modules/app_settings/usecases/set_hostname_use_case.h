#pragma once

#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

// Sets the custom host name of the endpoint catalogue for this run; the settings store is not written.
class SetHostnameUseCase {
public:
    explicit SetHostnameUseCase(std::shared_ptr<AppSettingsRepository> repository)
        : m_repository(std::move(repository)) {}

    void call(const QString& hostname) const { return m_repository->setHostname(hostname); }

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
};
