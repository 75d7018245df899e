#include "data/modules/app_settings/local/app_settings_local_data_source.h"

#include "core/settings_keys.h"

QCoro::Task<std::optional<bool>> AppSettingsLocalDataSource::checkHasSelectedLanguage() {
    co_return m_store->getBool(SettingsKeys::hasSelectedLanguage);
}

QCoro::Task<> AppSettingsLocalDataSource::setHasSelectedLanguage() {
    m_store->setBool(SettingsKeys::hasSelectedLanguage, false);
    co_return;
}
