#include "data/modules/app_settings/repositories/app_settings_repository_impl.h"

#include "data/constants/api_constants.h"

QCoro::Task<std::optional<bool>> AppSettingsRepositoryImpl::checkHasSelectedLanguage() {
    return m_localDataSource->checkHasSelectedLanguage();
}

QCoro::Task<> AppSettingsRepositoryImpl::setHasSelectedLanguage() {
    return m_localDataSource->setHasSelectedLanguage();
}

QString AppSettingsRepositoryImpl::getHostname() const {
    return apiConstants().versionedBase();
}

void AppSettingsRepositoryImpl::setHostname(const QString& hostname) {
    apiConstants().setCustomHostname(hostname);
}
