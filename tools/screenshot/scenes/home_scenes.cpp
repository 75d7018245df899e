// The workspace of a signed-in supervisor at the design size, with invented users: each
// section chosen, the language dialog, the keyboard sheet, the profile menu and the About dialog.
#include "core/controller_registry.h"
#include "core/log_sink.h"
#include "core/private_temp_folder.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/home/about_dialog.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "presentation/views/home/my_profile_widget.h"
#include "presentation/views/users/user_editor_opener.h"
#include "presentation/views/users/users_controller.h"
#include "presentation/zelmo_app.h"
#include "invented_bundles.h"
#include "invented_users.h"
#include "menu_picture.h"
#include "scene_registry.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

namespace {
const QSize kWindow{1440, 900};

// The root window with the workspace open, its users list served by invented users.
ZelmoApp* workspace(UserRole role = UserRole::SUPER_ADMIN, QSize size = kWindow) {
    HomePage::updateCheckDelay = std::chrono::hours(1);
    // Registered before the workspace opens, so that it uses this one; it goes with the window.
    auto* holder = new QObject;
    ControllerRegistry::instance().put(std::make_unique<UsersController>(inventedUsersServices(Answer::users)),
                                       holder);
    ControllerRegistry::instance().put(
        std::make_unique<BundleController>(inventedBundlesServices(BundleAnswer::bundles)), holder);
    auto* window = new ZelmoApp;
    holder->setParent(window);
    UserEntity me;
    me.id = QStringLiteral("1");
    me.username = QStringLiteral("Ana Kovač");
    me.role = role;
    ControllerRegistry::instance().get<AuthController>().currentUser.set(CurrentUser(me));
    // The workspace maximises itself once it is up; a picture of a fixed size is wanted here.
    QTimer::singleShot(50, window, [window, size] {
        window->showNormal();
        window->setFixedSize(size);
    });
    window->setFixedSize(size);
    AppDialogs::setHost(window);
    return window;
}

HomePage* homeOf(QWidget* window) {
    return window->findChild<HomePage*>();
}

QWidget* users() {
    return workspace();
}

QWidget* reports() {
    ZelmoApp* window = workspace();
    homeOf(window)->selectChild(HomeSections::pictures, HomeSections::reports);
    return window;
}

QWidget* workflows() {
    ZelmoApp* window = workspace(UserRole::ADMIN);
    homeOf(window)->selectChild(HomeSections::pictures, HomeSections::workflows);
    return window;
}

QWidget* checklists() {
    ZelmoApp* window = workspace();
    homeOf(window)->selectSection(HomeSections::checklists);
    return window;
}

// A wide window: the user editor over the open filter panel, whose barrier dims it too.
QWidget* editorOverFiltersWide() {
    ZelmoApp* window = workspace(UserRole::SUPER_ADMIN, QSize(1920, 1080));
    ControllerRegistry::instance().get<UsersController>().isFilterOpen.set(true);
    QTimer::singleShot(250, window, [] {
        UserEntity ivo;
        ivo.id = QStringLiteral("2");
        ivo.username = QStringLiteral("Ivo Horvat");
        ivo.email = QStringLiteral("ivo.horvat@zelmo.hr");
        ivo.role = UserRole::ADMIN;
        openUserEditor(ivo, false);
    });
    return window;
}

QWidget* languageDialog() {
    ZelmoApp* window = workspace();
    AppDialogs::openLanguagePopUp();
    return window;
}

QWidget* shortcutSheet() {
    ZelmoApp* window = workspace();
    homeOf(window)->openShortcutSheet();
    return window;
}

// The profile menu, open: changing the language, About, signing out.
QWidget* profileMenu() {
    ZelmoApp* window = workspace();
    QTimer::singleShot(100, window, [window] {
        DropDownMenuWidget* button = homeOf(window)->profile()->menu();
        button->openMenu();
        MenuPicture::showBelow(button->menu(), window,
                               button->mapTo(window, QPoint(0, DropDownMenuWidget::menuOffset)));
    });
    return window;
}

// The About dialog names the log file as a real run does: one in a private folder that goes
// with the scene. `scrollTo`: a line of the notices to show at the top. Opened once the window is
// up and active, as from the menu, so that the notices show the keyboard focus they open with.
QWidget* about(const QString& scrollTo = {}) {
    ZelmoApp* window = workspace();
    auto logs = std::make_shared<QTemporaryDir>(PrivateTempFolder::pathTemplate());
    LogSink::install({.filePath = logs->filePath(QStringLiteral("zelmo.log")), .echoToTerminal = true});
    QObject::connect(window, &QObject::destroyed, [logs] { LogSink::uninstall(); });
    QTimer::singleShot(100, window, [window, scrollTo] {
        window->activateWindow();
        homeOf(window)->openAbout();
        auto* dialog = window->findChild<AboutDialog*>();
        if (!dialog || scrollTo.isEmpty())
            return;
        QPlainTextEdit* notices = dialog->notices();
        const QTextBlock line = notices->document()->find(scrollTo).block();
        QTimer::singleShot(100, notices, [notices, line] {
            notices->verticalScrollBar()->setValue(line.firstLineNumber());
        });
    });
    return window;
}

QWidget* aboutTop() {
    return about();
}

QWidget* aboutLibraries() {
    return about(QStringLiteral("Libraries it links"));
}

const bool registered =
    // The sub-sections fold out in 250 ms.
    SceneRegistry::add({QStringLiteral("home_users"), users, 400}) &&
    SceneRegistry::add({QStringLiteral("home_users_editor_wide"), editorOverFiltersWide, 800}) &&
    SceneRegistry::add({QStringLiteral("home_reports"), reports, 600}) &&
    SceneRegistry::add({QStringLiteral("home_workflows"), workflows, 600}) &&
    SceneRegistry::add({QStringLiteral("home_checklists"), checklists, 400}) &&
    SceneRegistry::add({QStringLiteral("home_language"), languageDialog, 400}) &&
    SceneRegistry::add({QStringLiteral("home_shortcuts"), shortcutSheet, 400}) &&
    SceneRegistry::add({QStringLiteral("home_profile_menu"), profileMenu, 400}) &&
    SceneRegistry::add({QStringLiteral("home_about"), aboutTop, 500}) &&
    SceneRegistry::add({QStringLiteral("home_about_libraries"), aboutLibraries, 500});
} // namespace
