#include "di/core/api_services_di.h"

#include "core/network_timeouts.h"
#include "core/server_origins.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "data/core/network/api_service.h"
#include "data/core/network/api_service_names.h"
#include "data/core/network/app_info_interceptor.h"
#include "data/core/network/auth_interceptor.h"
#include "data/core/network/diagnostic_log_interceptor.h"
#include "data/core/network/network_interceptor.h"
#include "data/modules/auth/remote/auth_api_service.h"
#include "data/modules/bundle/remote/bundle_api_service.h"
#include "data/modules/checklist/remote/checklist_api_service.h"
#include "data/modules/user/remote/user_api_service.h"
#include "data/modules/workflow/remote/workflow_api_service.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {
HttpClientOptions clientOptions(HttpTimeouts timeouts) {
    HttpClientOptions options;
    options.timeouts = timeouts;
    return options;
}

// Which interceptors a client carries, in order; the logger is the client's own.
enum class Chain { authorised, unauthorised };

HttpClient::Interceptors interceptorsOf(ServiceRegistry& services, Chain chain) {
    if (chain == Chain::unauthorised)
        return {services.get<AppInfoInterceptor>(), services.get<NetworkInterceptor>(),
                std::make_shared<DiagnosticLogInterceptor>()};
    return {services.get<AuthInterceptor>(), services.get<NetworkInterceptor>(), services.get<AppInfoInterceptor>(),
            std::make_shared<DiagnosticLogInterceptor>()};
}

void registerApiService(ServiceRegistry& registry, const QString& name, RequestLimits NetworkTimeouts::*limits,
                        Chain chain) {
    registry.registerLazySingleton<ApiService>(
        [limits, chain](ServiceRegistry& services) {
            const auto timeouts = services.get<NetworkTimeouts>();
            const HttpClientOptions options = clientOptions(timeouts.get()->*limits);
            return std::make_shared<ApiService>(std::make_shared<HttpClient>(services.get<QNetworkAccessManager>(),
                                                                             options, interceptorsOf(services, chain)),
                                                timeouts->listReplyBytes);
        },
        name);
}
// A module's API service on the named client.
template <typename Service>
void registerModuleService(ServiceRegistry& registry, const QString& client) {
    registry.registerLazySingleton<Service>(
        [client](ServiceRegistry& services) { return std::make_shared<Service>(services.get<ApiService>(client)); });
}
} // namespace

void apiServicesDi(ServiceRegistry& registry) {
    // The one network manager of the program, shared with the image loader. Tests put a fake
    // in its place before start-up.
    if (!registry.isRegistered<QNetworkAccessManager>())
        registry.registerLazySingleton<QNetworkAccessManager>([](ServiceRegistry&) {
            auto manager = std::make_shared<QNetworkAccessManager>();
            // Nothing that goes out with the session's token may follow a redirect.
            manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            return manager;
        });

    // The limits are those of the registered NetworkTimeouts (tests register shorter ones before
    // start-up), read when each client is made with its ApiService at first use, once every
    // interceptor it needs can be looked up.
    if (!registry.isRegistered<NetworkTimeouts>())
        registry.registerInstance(std::make_shared<NetworkTimeouts>(NetworkTimeouts::production()));
    // Where the session's token may go beyond the request engine (pictures): the two servers.
    if (!registry.isRegistered<ServerOrigins>())
        registry.registerLazySingleton<ServerOrigins>([](ServiceRegistry&) {
            return std::make_shared<ServerOrigins>(
                QStringList{apiConstants().localServer(), apiConstants().publicServer()});
        });
    registerApiService(registry, ApiServiceNames::main, &NetworkTimeouts::requests, Chain::authorised);
    registerApiService(registry, ApiServiceNames::noAuth, &NetworkTimeouts::requests, Chain::unauthorised);
    registerApiService(registry, ApiServiceNames::downloading, &NetworkTimeouts::downloads, Chain::authorised);

    registerModuleService<AuthApiService>(registry, ApiServiceNames::noAuth);
    registerModuleService<UserApiService>(registry, ApiServiceNames::main);
    // Everything on the main client but the report, which the server builds while the client
    // waits: that one goes through the downloading client and its longer time-outs.
    registry.registerLazySingleton<BundleApiService>([](ServiceRegistry& services) {
        return std::make_shared<BundleApiService>(services.get<ApiService>(ApiServiceNames::main),
                                                  services.get<ApiService>(ApiServiceNames::downloading),
                                                  services.get<NetworkTimeouts>()->reports);
    });
    registerModuleService<WorkflowApiService>(registry, ApiServiceNames::main);
    // The server draws the checklist while the client waits: the longer time-outs.
    registry.registerLazySingleton<ChecklistApiService>([](ServiceRegistry& services) {
        return std::make_shared<ChecklistApiService>(services.get<ApiService>(ApiServiceNames::downloading),
                                                     services.get<NetworkTimeouts>()->checklists);
    });
}
