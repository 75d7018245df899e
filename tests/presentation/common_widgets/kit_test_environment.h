#pragma once

#include "core/controller_registry.h"
#include "core/memory_settings_store.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "support/await_task.h"

#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <memory>

namespace kit_test {

// English texts and an AppController, as the running application has them.
inline void prepareApplication() {
    static MemorySettingsStore settings;
    Localization::instance().init(&settings);
    Localization::instance().setLanguage(QStringLiteral("en"));
    if (!ControllerRegistry::instance().find<AppController>())
        ControllerRegistry::instance().put(std::make_unique<AppController>());
}

// The window dialogs open over, shown at the sign-in size.
class HostWindow : public QWidget {
public:
    HostWindow() {
        setObjectName(QStringLiteral("ZelmoApp"));
        resize(1000, 700);
        AppDialogs::setHost(this);
        show();
    }
    ~HostWindow() override { AppDialogs::setHost(nullptr); }
    bool exposed() {
        activateWindow();
        return QTest::qWaitForWindowExposed(this, 5000) && QTest::qWaitForWindowActive(this, 5000);
    }
};

template <typename T> using Outcome = std::shared_ptr<test_support::TaskOutcome<T>>;

// Starts a dialog operation and keeps what it completes with.
template <typename T> Outcome<T> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<test_support::TaskOutcome<T>>();
    test_support::runTaskInto(std::move(task), outcome);
    return outcome;
}

inline DialogRoute* topDialog() {
    const auto dialogs = AppDialogs::openDialogs();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

// The pointer entering (or leaving) a widget, as the window system reports it.
inline void hover(QWidget* widget, bool enter) {
    if (enter) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// A point on the dimmed barrier, away from any dialog card.
inline void clickBarrier(DialogRoute* route) {
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace kit_test
