#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "core/settings_store.h"
#include "data/core/settings/qsettings_store.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/single_instance_guard.h"
#include "presentation/zelmo_app.h"

#include <QApplication>
#include <QCoroTask>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmo"));
    QCoreApplication::setApplicationName(QStringLiteral("ZelmoDesktop"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELMO_VERSION));
    AppTheme::apply(application);

    SingleInstanceGuard guard;
    if (guard.handOverTo(QCoreApplication::arguments()))
        return 0;

    // The settings store is the one service the localisation needs before the others exist.
    auto settings = std::make_shared<QSettingsStore>();
    Localization::instance().init(settings.get());
    AppFonts::registerFonts();

    auto& services = ServiceRegistry::instance();
    services.registerInstance<SettingsStore>(settings);
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    AppBinding::dependencies();

    QCoro::waitFor(ControllerRegistry::instance().get<AuthController>().initUser());

    ZelmoApp window;
    window.setMinimumSize(ZelmoApp::signInSize);
    window.setMaximumSize(ZelmoApp::signInSize);
    QObject::connect(&guard, &SingleInstanceGuard::argumentsReceived, &window, &ZelmoApp::bringToFront);
    window.show();
    const int code = application.exec();
    ControllerRegistry::instance().clear();
    return code;
}
