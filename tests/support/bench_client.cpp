#include "support/bench_client.h"

#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/constants/app_constants/app_fonts.h"
#include "presentation/constants/app_constants/app_theme.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace test_support {

void startBenchClient(QApplication& application, std::shared_ptr<AuthorizedImageLoader> pictures) {
    AppTheme::apply(application);
    auto settings = std::make_shared<MemorySettingsStore>();
    Localization::instance().init(settings.get());
    Localization::instance().setLanguage(QStringLiteral("en"));
    AppFonts::registerFonts();
    auto& services = ServiceRegistry::instance();
    // The registry keeps the settings alive for the localisation.
    services.registerInstance<SettingsStore>(settings);
    services.registerInstance(std::move(pictures));
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    AppBinding::dependencies();
    UserEntity me;
    me.id = QStringLiteral("1");
    me.username = QStringLiteral("Ana");
    me.role = UserRole::SUPER_ADMIN;
    ControllerRegistry::instance().get<AuthController>().currentUser.set(CurrentUser(me));
}

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace test_support
