#pragma once

#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

// Tells `onChange` the versioned base address after every change of it, while `context` lives.
class WatchHostnameUseCase {
public:
    explicit WatchHostnameUseCase(std::shared_ptr<AppSettingsRepository> repository)
        : m_repository(std::move(repository)) {}

    void call(QObject* context, std::function<void(const QString&)> onChange) const {
        m_repository->watchHostname(context, std::move(onChange));
    }

private:
    std::shared_ptr<AppSettingsRepository> m_repository;
};
