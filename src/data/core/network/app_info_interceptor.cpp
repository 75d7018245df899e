#include "data/core/network/app_info_interceptor.h"

#include "core/app_identity.h"
#include "core/settings_store.h"

AppInfoInterceptor::AppInfoInterceptor(std::shared_ptr<SettingsStore> settings)
    : m_settings(std::move(settings)) {}

QCoro::Task<Interceptor::RequestStep> AppInfoInterceptor::onRequest(RequestOptions options) {
    options.headers.set("platform", "undefined");
    options.headers.set("app_version", AppIdentity::current().version().toUtf8());
    if (const auto locale = m_settings->getString(QStringLiteral("locale")))
        options.headers.set("accept_language", locale->toUtf8());
    else
        options.headers.remove("accept_language");
    co_return options;
}
