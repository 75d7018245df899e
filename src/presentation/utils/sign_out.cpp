#include "presentation/utils/sign_out.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/constants/app_constants/window_sizes.h"
#include "presentation/permanent_controllers/auth_controller.h"

#include <QWidget>

void SignOut::now(QWidget* window) {
    if (window) {
        window->setMinimumSize(WindowSizes::signIn);
        window->setMaximumSize(WindowSizes::signIn);
    }
    // The next account must not see this one's pictures, nor use its token.
    auto& services = ServiceRegistry::instance();
    if (services.isRegistered<AuthorizedImageLoader>())
        services.get<AuthorizedImageLoader>()->clear();
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->logoutUser();
}
