#pragma once

#include "core/settings_store.h"

#include <QCoroTask>
#include <memory>
#include <optional>

// The language marker in the settings store.
class AppSettingsLocalDataSource {
public:
    explicit AppSettingsLocalDataSource(std::shared_ptr<SettingsStore> store) : m_store(std::move(store)) {}

    // The stored marker, or absent when it was never written.
    QCoro::Task<std::optional<bool>> checkHasSelectedLanguage();
    // Stores false under the marker.
    QCoro::Task<> setHasSelectedLanguage();

private:
    std::shared_ptr<SettingsStore> m_store;
};
