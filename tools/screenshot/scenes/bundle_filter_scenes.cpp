// The bundle filter panel with its sections filled, and the date-range calendar over it.
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_filter_panel.h"
#include "presentation/views/bundles/calendar_range_dialog.h"
#include "presentation/views/bundles/filter_controller.h"
#include "scene_registry.h"

#include <QHBoxLayout>

namespace {

struct Filled {
    QString from;
    QString to;
    bool broken = false;
    QList<QDate> days;
};

// A window of the home screen's size with the open panel at its left; the controllers live
// as long as the window.
QWidget* panelWindow(const Filled& filled) {
    SizeAdapter::instance().setWindowSize(QSize(1000, 700));
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("ZelmoApp"));
    window->setFixedSize(1000, 700);
    window->setAttribute(Qt::WA_StyledBackground);
    window->setStyleSheet(QStringLiteral("#ZelmoApp { background: white; }"));
    auto* bundles = new BundleController(ServiceRegistry::instance(), window);
    auto* filter = new FilterController(window);
    filter->countFromController()->setText(filled.from);
    filter->countToController()->setText(filled.to);
    if (filled.broken)
        filter->toggleOnlyBroken();
    filter->takePickedRange(filled.days);
    auto* row = new QHBoxLayout(window);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new BundleFilterPanel(*filter, *bundles, window));
    row->addStretch(1);
    return window;
}

QWidget* emptyPanelScene() { return panelWindow({}); }

QWidget* filledPanelScene() {
    return panelWindow({QStringLiteral("3"), QStringLiteral("12"), true, {QDate(2024, 2, 1), QDate(2024, 2, 14)}});
}

QWidget* singleDayPanelScene() { return panelWindow({QStringLiteral("7"), {}, false, {QDate(2024, 3, 5)}}); }

QWidget* calendarScene() {
    QWidget* window = panelWindow({{}, {}, true, {}});
    AppDialogs::setHost(window);
    AppDialogs::openSimpleDialog(new CalendarRangeDialog(QDate(2024, 2, 10), QDate(2024, 2, 20), QDate(2024, 3, 5)),
                                 {.wrapContent = false});
    AppDialogs::setHost(nullptr);
    return window;
}

// January 2021 shows the marked day beside a picked range and the weekends.
QWidget* markedDayCalendarScene() {
    QWidget* window = panelWindow({});
    AppDialogs::setHost(window);
    AppDialogs::openSimpleDialog(new CalendarRangeDialog(QDate(2021, 1, 11), QDate(2021, 1, 13), QDate(2024, 3, 5)),
                                 {.wrapContent = false});
    AppDialogs::setHost(nullptr);
    return window;
}

const bool registered = SceneRegistry::add({QStringLiteral("bundle_filter_empty"), emptyPanelScene}) &&
                        SceneRegistry::add({QStringLiteral("bundle_filter_filled"), filledPanelScene}) &&
                        SceneRegistry::add({QStringLiteral("bundle_filter_single_day"), singleDayPanelScene}) &&
                        SceneRegistry::add({QStringLiteral("bundle_filter_calendar"), calendarScene}) &&
                        SceneRegistry::add({QStringLiteral("bundle_filter_calendar_marked"), markedDayCalendarScene});
} // namespace
