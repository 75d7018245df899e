#pragma once

// What a screen test needs besides the world itself comes with it: the registries, the dialogs,
// the permanent controllers, the clock and Qt Test.
#include "core/clock.h"
#include "core/controller_registry.h"
#include "core/json.h"
#include "core/memory_settings_store.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/cool_down_timer.h"
#include "support/canned_reply.h"
#include "support/fake_connectivity_source.h"
#include "support/fake_network_access_manager.h"
#include "support/network_testbed.h"
#include "support/temp_record_store.h"

#include <QDateTime>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace app_test {

// A token without "exp": it never expires.
inline const QString token = QStringLiteral("a.eyJzdWIiOiIxIn0.c");

inline Json userJson(const char* id, const char* name, const char* role) {
    return Json{{"id", id}, {"username", name}, {"role", role}};
}

inline CannedReply refusal(int status, const char* code) {
    return CannedReply::json(status, {{"message", code}, {"details", {{"error", code}, {"message", code}}}});
}

// The world the screen tests run in: every module of the program, registered through the same
// list start-up uses (initDiModules), over a fake server; the record store in a temporary
// folder, settings in memory, AuthController and AppController, English texts, a window for
// dialogs, and cooldowns that tick every 20 ms at a time the test sets. A module added to
// initDi's list is here without a change to this file.
class World {
public:
    // `standIns` registers what a test puts in place of a module's own (a repository in memory)
    // before the modules register theirs.
    explicit World(std::function<void(ServiceRegistry&)> standIns = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    FakeNetworkAccessManager& network() { return *bed->fake(); }
    MemorySettingsStore& settings() { return bed->settings(); }
    int requestsTo(const char* path) { return int(network().requestsTo(QString::fromUtf8(path)).size()); }
    // Puts `widget` into the window and waits until it is shown.
    bool place(QWidget* widget);
    // The text of the warning dialog on top, empty when none is open.
    QString warningText();

    QDateTime now = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    std::unique_ptr<test_support::TempRecordStore> store;
    std::unique_ptr<NetworkTestbed> bed;
    AuthController* auth = nullptr;
    AppController* app = nullptr;
    std::unique_ptr<QWidget> window;
};

} // namespace app_test
