#include "di/core/interceptors_di.h"

#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/core/network/app_info_interceptor.h"
#include "data/core/network/auth_interceptor.h"
#include "data/core/network/network_interceptor.h"
#include "data/modules/auth/local/auth_local_data_source.h"

#include <QNetworkAccessManager>

void registerInterceptors(ServiceRegistry& registry, SessionRenewalHook renewalHook) {
    registry.registerLazySingleton<AuthInterceptor>([renewalHook](ServiceRegistry& services) {
        return std::make_shared<AuthInterceptor>(renewalHook, services.get<AuthLocalDataSource>(),
                                                 services.get<QNetworkAccessManager>());
    });
    registry.registerLazySingleton<AppInfoInterceptor>([](ServiceRegistry& services) {
        return std::make_shared<AppInfoInterceptor>(services.get<SettingsStore>());
    });
    registry.registerLazySingleton<NetworkInterceptor>([](ServiceRegistry& services) {
        return std::make_shared<NetworkInterceptor>(services.get<QNetworkAccessManager>());
    });
}
