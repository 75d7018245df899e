#pragma once

#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

// Writes the first-start language marker.
class SetHasSelectedLanguageUseCase {
public:
    explicit SetHasSelectedLanguageUseCase(std::shared_ptr<AppSettingsRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<> call() const { return m_repository->setHasSelectedLanguage(); }

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
};
