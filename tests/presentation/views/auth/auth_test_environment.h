/*
 * Prepares and later removes the surroundings in which sign-in forms are tested, together with
 * small builders for server answers. A test creates one environment, sets up replies on the fake
 * network, places a form in the window and reads the requests, the warning text or the
 * controllers. Much of what it sets is process-wide, such as the registries, the clock, the dialog
 * host and the tick interval, so two environments must not be alive at once.
 */
#pragma once

#include "core/clock.h"
#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "di/modules/app_settings_injection_container.h"
#include "di/modules/auth_injection_container.h"
#include "di/modules/bundle_injection_container.h"
#include "di/modules/checklist_injection_container.h"
#include "di/modules/user_injection_container.h"
#include "di/modules/workflow_injection_container.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/cool_down_timer.h"
#include "support/fake_connectivity_source.h"
#include "support/network_testbed.h"
#include "support/temp_record_store.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QTest>
#include <memory>

namespace auth_test {

// A token without "exp": it never expires.
inline const QString token = QStringLiteral("a.eyJzdWIiOiIxIn0.c");

inline Json userJson(const char* id, const char* name, const char* role) {
    return Json{{"id", id}, {"username", name}, {"role", role}};
}

// Builds an error reply that repeats the same code as the message, as the detailed error and as
// the detailed message, so a test can expect one text whichever of them is read.
inline CannedReply refusal(int status, const char* code) {
    return CannedReply::json(status, {{"message", code}, {"details", {{"error", code}, {"message", code}}}});
}

// The sign-in forms' world: the real auth and user modules over a fake server, the record
// store in a temporary folder, settings in memory, AuthController and AppController, English
// texts, a window for dialogs and cooldowns that tick every 20 ms at a time the test sets.
class Environment {
public:
    Environment() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        store = std::make_unique<test_support::TempRecordStore>();
        bed = std::make_unique<NetworkTestbed>();
        auto& services = ServiceRegistry::instance();
        authInjectionContainer(services);
        userInjectionContainer(services);
        bundleInjectionContainer(services);
        appSettingsInjectionContainer(services);
        workflowInjectionContainer(services);
        checklistInjectionContainer(services);
        // Localization gets the address of the test bed's settings, so the bed has to exist by
        // now.
        Localization::instance().init(&bed->settings());
        Localization::instance().setLanguage(QStringLiteral("en"));
        auto& controllers = ControllerRegistry::instance();
        // Drops controllers left from earlier use before new ones are registered.
        controllers.clear();
        auth = controllers.put(std::make_unique<AuthController>(services));
        app = controllers.put(
            std::make_unique<AppController>(services, std::make_shared<FakeConnectivitySource>()));
        // The lambda reads `now` on each call, so a test moves time by assigning to that member.
        // It captures `this`, which is why the destructor resets the clock.
        Clock::setSource([this] { return now; });
        CoolDownTimer::setTickInterval(std::chrono::milliseconds(20));

        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("ZelmoApp"));
        window->resize(1000, 700);
        AppDialogs::setHost(window.get());
        window->show();
    }
    ~Environment() {
        // Tears down from the outside in: dialogs while their host lives, then the window with its
        // forms, then the controllers, and after them the network and the record store.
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

    FakeNetworkAccessManager& network() { return *bed->fake(); }
    MemorySettingsStore& settings() { return bed->settings(); }
    int requestsTo(const char* path) { return int(network().requestsTo(QString::fromUtf8(path)).size()); }
    // Puts `widget` into the window and waits until it is shown.
    bool place(QWidget* widget) {
        // The window takes ownership of the widget. Changing the parent hides a widget, so it must
        // be shown again afterwards. The result is false if the window does not become active
        // within five seconds.
        widget->setParent(window.get());
        widget->setGeometry(40, 40, 370, 560);
        widget->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get(), 5000);
    }
    // The text of the warning dialog on top, empty when none is open.
    QString warningText() {
        const auto dialogs = AppDialogs::openDialogs();
        if (dialogs.isEmpty())
            return {};
        // The cast gives null when the topmost dialog is of another kind, so an empty result can
        // also mean that a different dialog is open.
        auto* warning = qobject_cast<WarningDialog*>(dialogs.last()->content());
        return warning ? warning->textLabel()->text() : QString();
    }

    QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    std::unique_ptr<test_support::TempRecordStore> store;
    std::unique_ptr<NetworkTestbed> bed;
    // Both pointers are borrowed: the controller registry owns the objects, and clearing it ends
    // them.
    AuthController* auth = nullptr;
    AppController* app = nullptr;
    std::unique_ptr<QWidget> window;
};

} // namespace auth_test
