#include "presentation/app_binding.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "core/settings_store.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/language_dialog.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/utils/network_information_connectivity.h"
#include "presentation/views/bundles/create_bundle_name_dialog.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/update/update_widget.h"
#include "presentation/views/update/update_window_opener.h"

void AppBinding::dependencies() {
    auto& services = ServiceRegistry::instance();
    auto& controllers = ControllerRegistry::instance();
    AuthorizedImageLoader::registerLazily(services); // before the first lookup below
    controllers.put(std::make_unique<LanguageController>(services.get<SettingsStore>().get()));
    controllers.put(std::make_unique<AuthController>(services));
    // Tests and tools register a connectivity source of their own; the program asks the platform.
    std::shared_ptr<ConnectivitySource> connectivity =
        services.isRegistered<ConnectivitySource>() ? services.get<ConnectivitySource>()
                                                    : std::make_shared<NetworkInformationConnectivity>();
    controllers.put(std::make_unique<AppController>(services, std::move(connectivity)));
    AppDialogs::setLanguagePopUpFactory([] { return new LanguageDialog; });
    CreateBundleNameDialog::registerFactory();
    AppDialogs::setUpdateWindowFactory([] { return new UpdateWidget(UpdaterOptions::forThisProgram()); });
    HomePage::setUpdateCheck(&UpdateWindowOpener::openOnce);
}
