#pragma once

#include "data/modules/app_settings/local/app_settings_local_data_source.h"
#include "domain/modules/app_settings/repositories/app_settings_repository.h"

#include <memory>

class AppSettingsRepositoryImpl final : public AppSettingsRepository {
public:
    explicit AppSettingsRepositoryImpl(std::shared_ptr<AppSettingsLocalDataSource> localDataSource)
        : m_localDataSource(std::move(localDataSource)) {}

    QCoro::Task<std::optional<bool>> checkHasSelectedLanguage() override;
    QCoro::Task<> setHasSelectedLanguage() override;
    QString getHostname() const override;
    void setHostname(const QString& hostname) override;
    void watchHostname(QObject* context, std::function<void(const QString&)> onChange) override;

private:
    std::shared_ptr<AppSettingsLocalDataSource> m_localDataSource;
};
