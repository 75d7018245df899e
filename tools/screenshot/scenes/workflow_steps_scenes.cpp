// The workflow steps editor from invented steps (no server): a step annotated with every kind of
// shape, the offer of a draft left by an earlier session, the step column during a drag and a
// new step waiting for its picture.
#include "core/controller_registry.h"
#include "invented_workflows.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/annotation/paint_info.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_step_drop_area.h"
#include "presentation/views/workflows/workflow_step_row_widget.h"
#include "presentation/views/workflows/workflow_steps_list_widget.h"
#include "scene_registry.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {
// Used for both the SizeAdapter and the root's fixed size, so the scaling and the built widget
// agree.
constexpr QSize kWindowSize{1440, 1024};
// Names the workflow for the page and for the draft written by storeWithDraft(); the two must stay
// equal, or the draft belongs to another workflow than the one on screen.
const QString kWorkflow = QStringLiteral("ARBEITSABLAUFPumpe tauschen");

// Created on the first call and shared by every scene of the process. QTemporaryDir deletes the
// folder with its contents when the static is destroyed at exit.
QTemporaryDir& draftFolder() {
    static QTemporaryDir folder;
    return folder;
}

// Without a registered AuthController nothing is set and the scene is built all the same.
void signIn() {
    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        UserEntity me;
        me.id = QStringLiteral("1");
        me.username = QStringLiteral("Ana Kovač");
        me.role = UserRole::SUPER_ADMIN;
        auth->currentUser.set(CurrentUser(me));
    }
}

// The editor window over the invented workflow, with `then` done once the steps are there.
QWidget* scene(std::shared_ptr<WorkflowStepDraftStore> drafts,
               const std::function<void(WorkflowPicturesPage*)>& then) {
    // Size and user come first, so that widgets reading them while they are constructed already
    // find the scene's values.
    SizeAdapter::instance().setWindowSize(kWindowSize);
    signIn();
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("ZelmoApp"));
    root->setFixedSize(kWindowSize);
    auto* workflows = new WorkflowController(WorkflowType::uncompleted,
                                             inventedWorkflowsServices(WorkflowAnswer::workflows), root);
    auto* page = new WorkflowPicturesPage(*workflows, kWorkflow, WorkflowType::uncompleted, nullptr,
                                          std::move(drafts));
    // The popup call names no root, so the host has to be set before it. It is cleared straight
    // after, so that no later scene finds a pointer to this root.
    AppDialogs::setHost(root);
    AppDialogs::openWindowPopUp(page, {.contentPadding = 0, .title = QStringLiteral("Pumpe tauschen")});
    AppDialogs::setHost(nullptr);
    // Runs at once, before the root is returned, so work that needs the event loop has to go
    // through a timer or a signal. An empty function, as the draft offer passes, is skipped;
    // calling it would throw.
    if (then)
        then(page);
    return root;
}

// Every kind of shape on the first step, once its picture is shown.
void annotate(WorkflowPicturesPage* page) {
    // The texts are set immediately, while the shapes wait for two signals: editorShown hands over
    // the painter, and loaded tells that its picture has a size.
    page->titleController()->setText(QStringLiteral("Pumpe abklemmen"));
    page->descriptionController()->setText(QStringLiteral(
        "Zuleitung schließen, die zwei markierten Schrauben lösen und die Pumpe nach vorne ziehen."));
    QObject::connect(page->pictureArea(), &WorkflowStepDropArea::editorShown, page,
                     [](ImagePainter* painter) {
                         // Connected from within editorShown, so it catches only a loaded signal
                         // that comes later. The painter is also the context object, which ends
                         // the connection when it is destroyed.
                         QObject::connect(painter, &ImagePainter::loaded, painter, [painter] {
                             const QSize size = painter->pictureSize();
                             const double w = size.width();
                             const double h = size.height();
                             // The stroke grows with the picture but never drops below 2: 1000 x
                             // 750 gives 1750 / 250 = 7, while 200 x 150 gives 1.4 and is raised
                             // to 2.
                             const double stroke = std::max(2.0, (w + h) / 250.0);
                             annotation::Controller& shapes = painter->controller();
                             // Points are fractions of the picture's size, so the shapes keep
                             // their place on a picture of any size. On 1000 x 750 these two are
                             // (120, 135) and (380, 390).
                             shapes.addPaintInfo({annotation::PaintMode::rect,
                                                  QColor(0xFFF44336),
                                                  stroke,
                                                  {QPointF(w * 0.12, h * 0.18), QPointF(w * 0.38, h * 0.52)},
                                                  {}});
                             shapes.addPaintInfo({annotation::PaintMode::circle,
                                                  QColor(0xFFFFEB3B),
                                                  stroke,
                                                  {QPointF(w * 0.62, h * 0.30), QPointF(w * 0.70, h * 0.42)},
                                                  {}});
                             shapes.addPaintInfo({annotation::PaintMode::arrow,
                                                  QColor(0xFF2196F3),
                                                  stroke,
                                                  {QPointF(w * 0.85, h * 0.85), QPointF(w * 0.55, h * 0.60)},
                                                  {}});
                             // Text is placed by a single point and carries its string in the last
                             // field, which the other shapes leave empty.
                             shapes.addPaintInfo({annotation::PaintMode::text,
                                                  QColor(0xFFFFFFFF),
                                                  stroke,
                                                  {QPointF(w * 0.30, h * 0.80)},
                                                  QStringLiteral("2× M8")});
                         });
                     });
}

// A folder of its own for every scene: the drafts one scene writes are not offered in the next.
std::shared_ptr<WorkflowStepDraftStore> emptyStore() {
    // Counts calls, not scene names: the first store gets scene1, the next scene2, so building the
    // same scene twice also starts without drafts.
    static int scenes = 0;
    return std::make_shared<WorkflowStepDraftStore>(
        draftFolder().filePath(QStringLiteral("scene%1").arg(++scenes)));
}

// A draft of the first step, as a session that ended without saving leaves it.
std::shared_ptr<WorkflowStepDraftStore> storeWithDraft() {
    std::shared_ptr<WorkflowStepDraftStore> store = emptyStore();
    // Written before the store reaches the page, so the draft is already there when the page is
    // built. The file name has to be that of the first step in the invented workflow.
    store->write(
        kWorkflow, QStringLiteral("1.jpg"),
        {QStringLiteral("Pumpe abklemmen"), QStringLiteral("Zuleitung schließen, Schrauben lösen."), {}});
    return store;
}

// The third step is dragged onto the first: its place is an empty box and the first shows
// where it lands.
void drag(WorkflowPicturesPage* page) {
    // Returns at once; the drag is staged 300 ms later from the event loop. With the page as
    // context the timer does not fire after the page is gone, so the captured pointer stays valid.
    QTimer::singleShot(300, page, [page] {
        WorkflowStepsListWidget* list = page->stepsList();
        // Rows count from zero, so 2 is the third step. With fewer than three rows the list stays
        // as it is.
        if (!list->row(2) || !list->row(0))
            return;
        // No real drag runs here, since QDrag::exec() would hold the scene in a loop of its own;
        // the source row's empty box is therefore switched on by hand.
        list->row(2)->setPlaceholderShown(true);
        auto* mime = WorkflowStepRowWidget::mimeFor(2);
        QDragEnterEvent enter(list->row(0)->rect().center(), Qt::MoveAction, mime, Qt::LeftButton, {});
        // Delivered synchronously, which lets the event live on the stack. No leave or drop event
        // follows, so the target row is left in its drag-over state.
        QCoreApplication::sendEvent(list->row(0), &enter);
        // The event does not own its mime data, so it is freed here, after the delivery has
        // returned.
        delete mime;
    });
}

// The initializer runs during static initialization and only stores the lambdas; stores, drafts
// and widgets are made when a scene is called. The && chain stops at the first add() that returns
// false, leaving the scenes after it unregistered.
static const bool registered =
    SceneRegistry::add(
        {QStringLiteral("workflow_steps_annotated"), [] { return scene(emptyStore(), annotate); }, 1500}) &&
    SceneRegistry::add(
        {QStringLiteral("workflow_steps_draft_offer"), [] { return scene(storeWithDraft(), {}); }, 1500}) &&
    SceneRegistry::add(
        {QStringLiteral("workflow_steps_dragging"), [] { return scene(emptyStore(), drag); }, 1500}) &&
    SceneRegistry::add({QStringLiteral("workflow_steps_new_step"),
                        [] {
                            return scene(emptyStore(), [](WorkflowPicturesPage* page) {
                                // Delayed like the drag, so the new step is added from the event
                                // loop and not while the scene is still being built.
                                QTimer::singleShot(300, page, [page] { page->addStep(); });
                            });
                        },
                        1500});
} // namespace
