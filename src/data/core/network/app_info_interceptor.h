#pragma once

#include "data/core/network/interceptor.h"

#include <memory>

class SettingsStore;

// Tells the server who is calling: "platform", "app_version" and "accept_language".
// The language is read from the settings on every request, so it follows the latest choice.
class AppInfoInterceptor final : public Interceptor {
public:
    explicit AppInfoInterceptor(std::shared_ptr<SettingsStore> settings);

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;

private:
    std::shared_ptr<SettingsStore> m_settings;
};
