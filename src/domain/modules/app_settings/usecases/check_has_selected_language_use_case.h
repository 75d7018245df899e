#pragma once

#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

// The first-start language marker, or absent when it was never written.
class CheckHasSelectedLanguageUseCase {
public:
    explicit CheckHasSelectedLanguageUseCase(std::shared_ptr<AppSettingsRepository> repository)
        : m_repository(std::move(repository)) {}

    QCoro::Task<std::optional<bool>> call() const { return m_repository->checkHasSelectedLanguage(); }

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
};
