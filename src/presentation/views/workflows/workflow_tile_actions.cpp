#include "presentation/views/workflows/workflow_tile_actions.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_flow.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_pictures_page.h"
#include "presentation/views/workflows/workflow_names.h"

namespace {
QCoro::Task<QString> removeWorkflow(QPointer<WorkflowController> controller, QString name) {
    if (!controller)
        co_return QStringLiteral("something_went_wrong");
    co_return co_await controller->removeWorkflow(name);
}
} // namespace

WorkflowTileActions::WorkflowTileActions(WorkflowController& controller, QObject* parent,
                                         std::shared_ptr<WorkflowStepDraftStore> drafts)
    : QObject(parent), m_controller(&controller), m_delete(new DeleteConfirmFlow(this)),
      m_drafts(std::move(drafts)) {}

void WorkflowTileActions::open(const WorkflowEntity& workflow) {
    if (!m_controller)
        return;
    QPointer<WorkflowController> controller = m_controller;
    auto* page = new WorkflowPicturesPage(*controller, workflow.name, workflow.type, nullptr, m_drafts);
    QPointer<WorkflowPicturesPage> window(page);
    std::shared_ptr<WorkflowStepDraftStore> drafts = m_drafts;
    WindowPopUpOptions options;
    options.contentPadding = 0;
    options.title = WorkflowNames::displayName(workflow.name);
    options.textEditingController = controller->renameController();
    options.onNewNameApply = [controller, window, drafts] {
        if (controller)
            rename(controller, window, controller->renameController()->text(), drafts);
    };
    AppDialogs::openWindowPopUp(page, std::move(options));
}

QCoro::Task<> WorkflowTileActions::rename(QPointer<WorkflowController> controller,
                                          QPointer<WorkflowPicturesPage> window, QString typedName,
                                          std::shared_ptr<WorkflowStepDraftStore> drafts) {
    const QString typed = typedName.trimmed();
    if (!controller || !window || typed.isEmpty())
        co_return;
    const QString current = window->bundleName();
    const QString renamed = WorkflowNames::serverName(typed);
    // An unchanged name changes nothing; the server would only refuse it.
    if (renamed == current || typed == WorkflowNames::displayName(current))
        co_return;
    std::function<void(const QString&)> onError = [](const QString& message) { AppDialogs::showServerError(message); };
    std::function<void()> onSuccess = [controller, window, current, renamed, drafts] {
        // A window closed while the rename was on its way has written its drafts already.
        if (window)
            window->setBundleName(renamed);
        else if (drafts)
            drafts->moveWorkflow(current, renamed);
        if (controller)
            controller->refreshWorkflowBundles();
    };
    co_await controller->renameWorkflow(current, renamed, std::move(onError), std::move(onSuccess));
}

QString WorkflowTileActions::deleteQuestionKey() {
    return AuthController::signedInMayRemoveContent() ? QStringLiteral("are_you_sure_folder_permanently")
                                            : QStringLiteral("are_you_sure_folder");
}

void WorkflowTileActions::askToDelete(const WorkflowEntity& workflow) {
    if (!m_controller)
        return;
    QPointer<WorkflowController> controller = m_controller;
    const QString name = workflow.name;
    std::shared_ptr<WorkflowStepDraftStore> drafts = m_drafts;
    m_delete->ask(
        deleteQuestionKey(), [controller, name] { return removeWorkflow(controller, name); },
        [controller, drafts, name] {
            // Nothing could ever offer them again.
            drafts->removeWorkflow(name);
            if (controller)
                controller->reloadWorkflows();
        },
        QStringLiteral("deleteWorkflowConfirm"));
}

DeleteConfirmWidget* WorkflowTileActions::confirmation() const { return m_delete->confirmation(); }
