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

void AppSettingsRepositoryImpl::watchHostname(QObject* context,
                                              std::function<void(const QString&)> onChange) {
    ApiConstants& constants = apiConstants();
    // The connection goes with the catalogue, so `constants` is alive whenever this runs.
    QObject::connect(&constants.hostnameChanges(), &ObservableBase::changed, context,
                     [&constants, onChange = std::move(onChange)] { onChange(constants.versionedBase()); });
}
