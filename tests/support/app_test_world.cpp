#include "support/app_test_world.h"

#include "di/init_di.h"

#include <QLoggingCategory>

namespace app_test {

World::World(std::function<void(ServiceRegistry&)> standIns) {
    QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
    store = std::make_unique<test_support::TempRecordStore>();
    bed = std::make_unique<NetworkTestbed>();
    auto& services = ServiceRegistry::instance();
    if (standIns)
        standIns(services);
    initDiModules(services);
    Localization::instance().init(&bed->settings());
    Localization::instance().setLanguage(QStringLiteral("en"));
    auto& controllers = ControllerRegistry::instance();
    controllers.clear();
    auth = controllers.put(std::make_unique<AuthController>(services));
    app = controllers.put(std::make_unique<AppController>(services, std::make_shared<FakeConnectivitySource>()));
    Clock::setSource([this] { return now; });
    CoolDownTimer::setTickInterval(std::chrono::milliseconds(20));

    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ZelmoApp"));
    window->resize(1000, 700);
    AppDialogs::setHost(window.get());
    window->show();
}

World::~World() {
    for (DialogRoute* dialog : AppDialogs::openDialogs())
        dialog->finish();
    AppDialogs::setHost(nullptr);
    window.reset();
    ControllerRegistry::instance().clear();
    CoolDownTimer::setTickInterval(std::chrono::milliseconds(1000));
    bed.reset();
    store.reset();
    Clock::reset();
}

bool World::place(QWidget* widget) {
    widget->setParent(window.get());
    widget->setGeometry(40, 40, 370, 560);
    widget->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get(), 5000);
}

QString World::warningText() {
    const auto dialogs = AppDialogs::openDialogs();
    if (dialogs.isEmpty())
        return {};
    auto* warning = qobject_cast<WarningDialog*>(dialogs.last()->content());
    return warning ? warning->textLabel()->text() : QString();
}

} // namespace app_test
