// The workflows screen from invented workflows (no server): both kinds, a search, the filter
// panel open, the delete question as each role reads it, the workflow window, and the empty,
// no-result and failure states.
#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/workflows/workflow_bundles_page.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_tile_actions.h"
#include "invented_workflows.h"
#include "scene_registry.h"

#include <QLineEdit>
#include <functional>

namespace {
// Narrower than the 1440 pixels reported to the SizeAdapter: scaling follows the whole window,
// while only the page's own area is built.
constexpr QSize kPageSize{1008, 1024};

// Replaces the current user outright, so each scene decides its role whatever the scene before it
// left behind. Without an AuthController it does nothing.
void signIn(UserRole role) {
    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        UserEntity me;
        me.id = QStringLiteral("1");
        me.username = QStringLiteral("Ana Kovač");
        me.role = role;
        auth->currentUser.set(CurrentUser(me));
    }
}

// The screen of `kind` for a user of `role` over `answer`, with `then` done to it before it is
// captured.
QWidget* scene(WorkflowType kind, UserRole role, WorkflowAnswer answer,
               const std::function<void(QWidget* root, WorkflowBundlesPage* page)>& then = {}) {
    // Size and role are process-wide state and must be set before the page is constructed, or it
    // could be built with the values of the previous scene.
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    signIn(role);
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kPageSize);
    // Only the address is passed on: the services belong to inventedWorkflowsServices() and have
    // to outlive the page.
    auto* page = new WorkflowBundlesPage(kind, root, &inventedWorkflowsServices(answer));
    // The root has no layout, so the page is stretched over it by hand.
    page->setGeometry(QRect(QPoint(0, 0), kPageSize));
    // Called synchronously on the finished page; scenes that pass nothing get the empty default
    // and skip it.
    if (then)
        then(root, page);
    return root;
}

// Two separate steps: setText() only makes the query visible in the field, as it does not count as
// typing or pressing Enter, and submitSearch() runs it. Both need the same text, or the picture
// shows one query with the results of another.
void search(WorkflowBundlesPage* page, const QString& text) {
    page->appbar()->searchField()->lineEdit()->setText(text);
    page->controller()->submitSearch(text);
}

// The question for the role signed in; administrators have no delete control, so the scene
// asks directly.
void askToDelete(QWidget* root, WorkflowBundlesPage* page) {
    // Built by hand with nothing but a name, so the question does not depend on the list's
    // contents. The role was already set by scene() before this runs.
    WorkflowEntity workflow;
    workflow.name = QStringLiteral("ARBEITSABLAUFPumpe tauschen");
    // The host is set only around the call, so the dialog lands in this scene's root and no
    // pointer to it remains for the next.
    AppDialogs::setHost(root);
    page->actions()->askToDelete(workflow);
    AppDialogs::setHost(nullptr);
}

void openFirst(QWidget* root, WorkflowBundlesPage* page) {
    // Holds its own list, so the entry passed to open() stays valid even if the controller's items
    // change meanwhile. The items are read at once, without waiting; if there are none, the scene
    // shows the page without a window.
    const QList<WorkflowEntity> workflows = page->controller()->infinitePagination().items.get();
    if (workflows.isEmpty())
        return;
    AppDialogs::setHost(root);
    page->actions()->open(workflows.first());
    AppDialogs::setHost(nullptr);
}

const WorkflowType kOpen = WorkflowType::uncompleted;
const WorkflowType kDone = WorkflowType::completed;

// Evaluated during static initialization, where only names and lambdas are stored; each page is
// built when its lambda is called. One add() returning false ends the chain, so the entries below
// it would not be registered.
static const bool registered =
    SceneRegistry::add({QStringLiteral("workflows_uncompleted"),
                        [] { return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows); }, 400}) &&
    SceneRegistry::add({QStringLiteral("workflows_completed"),
                        [] { return scene(kDone, UserRole::ADMIN, WorkflowAnswer::workflows); }, 400}) &&
    SceneRegistry::add({QStringLiteral("workflows_filter_open"),
                        [] {
                            return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows,
                                         [](QWidget*, WorkflowBundlesPage* page) {
                                             // The panel is opened through the controller's state
                                             // instead of a click, and one filter is switched on
                                             // so that the picture shows a chosen one.
                                             page->controller()->isFilterOpen.set(true);
                                             page->controller()->onlyCompleted.set(true);
                                         });
                        },
                        600}) &&
    SceneRegistry::add({QStringLiteral("workflows_search"),
                        [] {
                            return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows,
                                         [](QWidget*, WorkflowBundlesPage* page) { search(page, QStringLiteral("pa")); });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("workflows_delete_supervisor"),
                        [] { return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows, askToDelete); },
                        600}) &&
    SceneRegistry::add({QStringLiteral("workflows_delete_admin"),
                        [] { return scene(kDone, UserRole::ADMIN, WorkflowAnswer::workflows, askToDelete); }, 600}) &&
    SceneRegistry::add({QStringLiteral("workflows_window"),
                        [] { return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows, openFirst); },
                        1500}) &&
    SceneRegistry::add({QStringLiteral("workflows_empty"),
                        [] { return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::nothing); }, 400}) &&
    SceneRegistry::add({QStringLiteral("workflows_no_result"),
                        [] {
                            // Relies on no invented workflow matching this text; adding one that
                            // does would turn the scene into an ordinary search.
                            return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::workflows,
                                         [](QWidget*, WorkflowBundlesPage* page) { search(page, QStringLiteral("zzz")); });
                        },
                        400}) &&
    SceneRegistry::add({QStringLiteral("workflows_failure"),
                        [] { return scene(kOpen, UserRole::SUPER_ADMIN, WorkflowAnswer::failure); }, 400});
} // namespace
