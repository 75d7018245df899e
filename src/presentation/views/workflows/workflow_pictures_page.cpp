#include "presentation/views/workflows/workflow_pictures_page.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/ui_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/file_utils.h"
#include "presentation/utils/keyboard_shortcuts.h"
#include "presentation/views/annotation/image_painter.h"
#include "presentation/views/workflows/add_step_widget.h"
#include "presentation/views/workflows/picture_bottom_widgets.h"
#include "presentation/views/workflows/picture_top_widgets_row.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_step_draft_session.h"
#include "presentation/views/workflows/workflow_step_drop_area.h"
#include "presentation/views/workflows/workflow_step_order.h"
#include "presentation/views/workflows/workflow_step_save_flow.h"
#include "presentation/views/workflows/workflow_step_texts.h"
#include "presentation/views/workflows/workflow_steps_list_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kStepColumnWidth = 230;
constexpr int kGap = 20;
} // namespace

WorkflowPicturesPage::WorkflowPicturesPage(WorkflowController& workflows, QString bundleName,
                                           WorkflowType workflowType, QWidget* parent,
                                           std::shared_ptr<WorkflowStepDraftStore> drafts)
    : QWidget(parent), m_workflows(&workflows), m_bundleName(std::move(bundleName)),
      m_workflowType(workflowType), m_texts(new WorkflowStepTexts(this)) {
    setObjectName(QStringLiteral("workflowPicturesPage"));
    m_drafts = new WorkflowStepDraftSession(
        std::move(drafts), m_bundleName,
        [this] {
            return WorkflowStepDraftSession::Snapshot{draftKey(), hasUnsavedChanges(), currentDraft()};
        },
        [this](const WorkflowStepDraft& draft) { restoreDraft(draft); }, this);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(kGap, kGap, kGap, kGap);
    root->setSpacing(kGap * 2);
    root->addWidget(buildStepColumn());
    root->addWidget(buildEditorColumn(), 1);
    setTabOrder(m_addStep->addButton(), m_topRow->titleField()->editor());
    setTabOrder(m_topRow->titleField()->editor(), m_topRow->pickButton());
    setTabOrder(m_topRow->pickButton(), m_bottom->descriptionField()->editor());

    connect(m_texts, &WorkflowStepTexts::edited, m_drafts, &WorkflowStepDraftSession::changed);
    connect(m_texts, &WorkflowStepTexts::missingChanged, this, [this](bool title, bool description) {
        m_topRow->setTitleError(title);
        m_bottom->descriptionField()->setError(description);
    });
    auto* saveKey = new QShortcut(KeyboardShortcuts::saveStep, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });

    workflows.selectedSteps = QMap<int, bool>{{0, true}};
    workflows.workflowPictures.watch(this, [this](const auto&) { onStepsChanged(); });
    workflows.getWorkflow(m_bundleName);
}

WorkflowPicturesPage::~WorkflowPicturesPage() {
    // Work typed in the last second is kept, whatever closes the page.
    if (m_drafts->isPending())
        m_drafts->writeNow();
    if (m_workflows) {
        m_workflows->selectedImageUrl.clear();
        m_workflows->selectedPictureName.clear();
        m_workflows->selectedSteps = {};
    }
}

QWidget* WorkflowPicturesPage::buildStepColumn() {
    auto* column = new QWidget(this);
    column->setFixedWidth(kStepColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    m_addStep = new AddStepWidget([this] { addStep(); }, column);
    layout->addWidget(m_addStep);
    m_list = new WorkflowStepsListWidget(column);
    layout->addWidget(m_list, 1);
    connect(m_list, &WorkflowStepsListWidget::selectRequested, this, &WorkflowPicturesPage::selectStep);
    connect(m_list, &WorkflowStepsListWidget::moveRequested, this, &WorkflowPicturesPage::moveStep);
    return column;
}

QWidget* WorkflowPicturesPage::buildEditorColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap / 2);
    m_topRow = new PictureTopWidgetsRow(
        m_texts->title(),
        [self = QPointer<WorkflowPicturesPage>(this)] {
            const QStringList files = FileUtils::selectImagesFromDirectory(self);
            // The picker runs its own event loop; the page may be gone by now.
            if (self)
                self->addFiles(files);
        },
        column);
    layout->addWidget(m_topRow);
    m_area = new WorkflowStepDropArea(column);
    m_area->setMinimumSize(320, 240);
    connect(m_area, &WorkflowStepDropArea::filesDropped, this, [this](const QStringList& files) {
        if (m_addedFiles.isEmpty())
            addFiles(files);
    });
    connect(m_area, &WorkflowStepDropArea::editorShown, this, &WorkflowPicturesPage::adoptPainter);
    layout->addWidget(m_area, 1);
    m_bottom = new PictureBottomWidgets(
        m_texts->description(), [this] { requestClose(); }, [this] { save(); }, column);
    layout->addWidget(m_bottom);
    return column;
}

void WorkflowPicturesPage::offerDraft() {
    // A question asked before the window is up would lie under it; the window's first showing
    // asks then.
    if (isVisible())
        m_drafts->offer(draftKey());
}

void WorkflowPicturesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QMetaObject::invokeMethod(
        this, [this] { offerDraft(); }, Qt::QueuedConnection);
    if (m_guardInstalled)
        return;
    if (DialogRoute* route = DialogRoute::of(this)) {
        m_guardInstalled = true;
        route->setDismissGuard([self = QPointer<WorkflowPicturesPage>(this)] {
            if (!self || self->m_closing || !self->hasUnsavedChanges())
                return true;
            self->requestClose();
            return false;
        });
    }
}

void WorkflowPicturesPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ImagePainter* editor = painter();
        if (editor && editor->cancelInteraction()) {
            event->accept();
            return;
        }
        // Nothing to cancel: the window's own Escape closes it, through the guard above.
        if (!DialogRoute::of(this)) {
            requestClose();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void WorkflowPicturesPage::setBundleName(const QString& bundleName) {
    m_bundleName = bundleName;
    m_drafts->setWorkflowName(bundleName);
    if (m_workflows)
        m_workflows->getWorkflow(m_bundleName);
    onStepsChanged();
}

TextEditingController* WorkflowPicturesPage::titleController() const {
    return m_texts->title();
}

TextEditingController* WorkflowPicturesPage::descriptionController() const {
    return m_texts->description();
}

TextInputWidget* WorkflowPicturesPage::descriptionField() const {
    return m_bottom->descriptionField();
}

SimpleButtonWidget* WorkflowPicturesPage::deleteButton() const {
    return m_bottom->deleteButton();
}

SimpleButtonWidget* WorkflowPicturesPage::saveButton() const {
    return m_bottom->saveButton();
}

ImagePainter* WorkflowPicturesPage::painter() const {
    return m_area ? m_area->editor() : nullptr;
}

QList<WorkflowPictureEntity> WorkflowPicturesPage::steps() const {
    return m_workflows ? m_workflows->workflowPictures.get().value(m_bundleName)
                       : QList<WorkflowPictureEntity>();
}

int WorkflowPicturesPage::selectedIndex() const {
    if (!m_workflows)
        return 0;
    for (auto it = m_workflows->selectedSteps.cbegin(); it != m_workflows->selectedSteps.cend(); ++it)
        if (it.value())
            return it.key();
    return 0;
}

bool WorkflowPicturesPage::hasUnsavedChanges() const {
    if (m_texts->differFromSaved())
        return true;
    const ImagePainter* editor = painter();
    return (editor && editor->hasAnnotations()) || (m_pendingAnnotations && !m_pendingAnnotations->isEmpty());
}

QString WorkflowPicturesPage::draftKey() const {
    if (m_workflows && !m_workflows->selectedPictureName.isEmpty())
        return m_workflows->selectedPictureName;
    return m_addedFiles.isEmpty() ? QString() : m_addedFiles.first();
}

void WorkflowPicturesPage::onStepsChanged() {
    if (!m_workflows || !m_list)
        return;
    const QList<WorkflowPictureEntity> current = steps();
    applyDefaultSelection(current);
    m_list->setSteps(current, selectedIndex());
    refreshPictureArea();
    offerDraft();
}

void WorkflowPicturesPage::applyDefaultSelection(const QList<WorkflowPictureEntity>& current) {
    if (current.isEmpty() || current.first().imageUrl.isEmpty())
        return;
    WorkflowController& workflows = *m_workflows;
    const WorkflowPictureEntity& first = current.first();
    // Opening: the first step's texts are the saved ones; what was typed before they came stays.
    if (workflows.selectedSteps.value(0) && workflows.selectedImageUrl.isEmpty() &&
        workflows.selectedPictureName.isEmpty()) {
        const QString title = first.title.value_or(QString());
        const QString description = first.description.value_or(QString());
        const QString typedTitle = m_texts->title()->text();
        const QString typedDescription = m_texts->description()->text();
        m_texts->fill(typedTitle.isEmpty() ? title : typedTitle,
                      typedDescription.isEmpty() ? description : typedDescription, false);
        m_texts->setSaved(title, description);
    }
    if (workflows.selectedImageUrl.isEmpty())
        workflows.selectedImageUrl = first.imageUrl;
    if (workflows.selectedPictureName.isEmpty())
        workflows.selectedPictureName = first.name;
}

void WorkflowPicturesPage::applyStep(int index, bool fresh) {
    const QList<WorkflowPictureEntity> current = steps();
    if (!m_workflows || index < 0 || index >= current.size())
        return;
    m_drafts->cancel();
    m_pendingAnnotations.reset();
    m_texts->setMissing(false, false);
    const WorkflowPictureEntity& step = current.at(index);
    m_workflows->selectedSteps = QMap<int, bool>{{index, true}};
    m_workflows->selectedImageUrl = step.imageUrl;
    if (!step.imageUrl.isEmpty())
        m_addedFiles.clear();
    m_texts->fill(step.title.value_or(QString()), step.description.value_or(QString()), true);
    m_workflows->selectedPictureName = step.name;
    m_list->setSteps(current, index);
    refreshPictureArea(fresh);
    offerDraft();
}

void WorkflowPicturesPage::reselectStep(const QString& name) {
    const QList<WorkflowPictureEntity> current = steps();
    for (int i = 0; i < current.size(); ++i) {
        if (current.at(i).name == name) {
            applyStep(i, true);
            return;
        }
    }
}

void WorkflowPicturesPage::refreshPictureArea(bool fresh) {
    if (!m_workflows)
        return;
    const QString url = m_workflows->selectedImageUrl;
    m_area->setAcceptFiles(url.isEmpty() && m_addedFiles.isEmpty());
    m_topRow->setPickVisible(url.isEmpty());
    if (!url.isEmpty())
        m_area->showServerPicture(url, fresh);
    else if (!m_addedFiles.isEmpty())
        m_area->showLocalFile(m_addedFiles.first(), fresh);
    else
        m_area->showAddHint(selectedIndex() + 1);
}

void WorkflowPicturesPage::adoptPainter(ImagePainter* editor) {
    editor->installShortcuts(this);
    connect(editor, &ImagePainter::annotationsChanged, m_drafts, &WorkflowStepDraftSession::changed);
    if (m_pendingAnnotations) {
        const QByteArray state = *std::exchange(m_pendingAnnotations, std::nullopt);
        if (!state.isEmpty())
            editor->restoreAnnotations(state);
    }
}

bool WorkflowPicturesPage::isBusy() const {
    return m_saving || m_asking || m_drafts->isAsking();
}

void WorkflowPicturesPage::selectStep(int index) {
    if (isBusy() || index < 0 || index >= steps().size())
        return;
    if (index == selectedIndex() && m_workflows && m_workflows->selectedSteps.value(index)) {
        m_list->focusRow(index);
        return;
    }
    confirmDiscard([this, index] { applyStep(index); });
}

void WorkflowPicturesPage::addStep() {
    if (isBusy() || !m_workflows)
        return;
    confirmDiscard([this] {
        m_drafts->cancel();
        m_pendingAnnotations.reset();
        m_texts->setMissing(false, false);
        m_texts->fill({}, {}, true);
        m_workflows->onAddStepPress(m_bundleName, m_workflowType);
        onStepsChanged();
    });
}

void WorkflowPicturesPage::addFiles(const QStringList& files) {
    if (files.isEmpty() || !m_workflows || !m_workflows->selectedImageUrl.isEmpty())
        return;
    const bool first = m_addedFiles.isEmpty();
    m_addedFiles += files;
    if (!first)
        return;
    refreshPictureArea();
    offerDraft();
}

void WorkflowPicturesPage::moveStep(int from, int to) {
    const QList<WorkflowPictureEntity> current = steps();
    QStringList names = WorkflowStepOrder::moved(current, from, to);
    if (isBusy() || names.isEmpty() || !m_workflows)
        return;
    // The moved step is selected afterwards, so what is unsaved now would be lost.
    confirmDiscard([this, names, moved = current.at(from).name] { sortSteps(names, moved); });
}

QCoro::Task<> WorkflowPicturesPage::sortSteps(QStringList names, QString moved) {
    QPointer<WorkflowPicturesPage> self(this);
    QPointer<WorkflowController> workflows = m_workflows;
    const QString bundleName = m_bundleName;
    bool sorted = false;
    WorkflowController::ErrorHandler onError = [](const QString& message) {
        AppDialogs::showServerError(message);
    };
    WorkflowController::SuccessHandler onSuccess = [&sorted] { sorted = true; };
    if (!workflows)
        co_return;
    m_saving = true;
    co_await workflows->sortWorkflowPictures(bundleName, onError, onSuccess, names);
    if (sorted && workflows)
        co_await workflows->getWorkflow(bundleName);
    if (!self)
        co_return;
    m_saving = false;
    if (!sorted)
        co_return;
    // The moved step is selected again as a whole, so the next save writes that step.
    reselectStep(moved);
}

QCoro::Task<> WorkflowPicturesPage::save() {
    if (isBusy() || !m_workflows)
        co_return;
    QPointer<WorkflowPicturesPage> self(this);
    m_saving = true;
    m_drafts->cancel();
    const QString key = draftKey();
    WorkflowStepSaveFlow::Input input;
    input.bundleName = m_bundleName;
    input.workflowType = m_workflowType;
    input.selectedPictureName = m_workflows->selectedPictureName;
    input.selectedImageUrl = m_workflows->selectedImageUrl;
    input.addedFiles = m_addedFiles;
    input.title = m_texts->title()->text();
    input.description = m_texts->description()->text();
    if (ImagePainter* editor = painter())
        input.picture = editor->exportImage();
    const WorkflowStepSaveFlow::Result result = co_await WorkflowStepSaveFlow::run(m_workflows, input);
    if (!self)
        co_return;
    m_saving = false;
    // Whatever was not saved is kept as a draft again.
    if (result.outcome != WorkflowStepSaveFlow::Outcome::saved)
        m_drafts->changed();
    switch (result.outcome) {
    case WorkflowStepSaveFlow::Outcome::textsMissing:
        m_texts->setMissing(input.title.isEmpty(), input.description.isEmpty());
        AppDialogs::showServerError(QStringLiteral("title_or_description_empty_error"));
        break;
    case WorkflowStepSaveFlow::Outcome::noPicture:
        AppDialogs::showServerError(QStringLiteral("step_without_picture"));
        break;
    case WorkflowStepSaveFlow::Outcome::uploadRefused:
    case WorkflowStepSaveFlow::Outcome::textsRefused:
        AppDialogs::showServerError(result.message);
        break;
    case WorkflowStepSaveFlow::Outcome::gone:
        break;
    case WorkflowStepSaveFlow::Outcome::saved: {
        UiUtils::showSuccessSnackbar(this, translate("successfully_saved"));
        if (!result.sortMessage.isEmpty())
            AppDialogs::showServerError(result.sortMessage);
        m_drafts->remove(key);
        m_addedFiles.clear();
        // The step is shown as the server now holds it: its new picture, its texts.
        m_drafts->markOffered(result.pictureName);
        reselectStep(result.pictureName);
        break;
    }
    }
}

void WorkflowPicturesPage::confirmDiscard(std::function<void()> then) {
    if (!hasUnsavedChanges()) {
        then();
        return;
    }
    askToDiscard(this, std::move(then));
}

QCoro::Task<> WorkflowPicturesPage::askToDiscard(QPointer<WorkflowPicturesPage> self,
                                                 std::function<void()> then) {
    self->m_asking = true;
    const std::optional<bool> answer = co_await AppDialogs::askQuestion(
        QStringLiteral("unsaved_changes_question"), QStringLiteral("discard"), QStringLiteral("back"));
    if (!self)
        co_return;
    self->m_asking = false;
    if (answer != true)
        co_return;
    self->discardDraft();
    // What was drawn or typed is dropped, so nothing asks again on the way.
    self->m_texts->revert();
    // The editor is built anew from the picture, without what was drawn.
    self->refreshPictureArea(true);
    then();
}

void WorkflowPicturesPage::requestClose() {
    if (isBusy() || m_closing)
        return;
    confirmDiscard([this] {
        // "delete" throws a draft away even when it was only offered.
        discardDraft();
        closeWindow();
    });
}

void WorkflowPicturesPage::closeWindow() {
    m_closing = true;
    m_drafts->cancel();
    if (!AppDialogs::close(this))
        m_closing = false;
}

void WorkflowPicturesPage::discardDraft() {
    m_pendingAnnotations.reset();
    m_drafts->remove(draftKey());
}

WorkflowStepDraft WorkflowPicturesPage::currentDraft() const {
    WorkflowStepDraft draft{m_texts->title()->text(), m_texts->description()->text(), {}};
    if (const ImagePainter* editor = painter(); editor && editor->hasAnnotations())
        draft.annotations = editor->annotationsState();
    else if (m_pendingAnnotations)
        draft.annotations = *m_pendingAnnotations;
    return draft;
}

void WorkflowPicturesPage::restoreDraft(const WorkflowStepDraft& draft) {
    m_texts->fill(draft.title, draft.description, false);
    if (draft.annotations.isEmpty())
        return;
    if (ImagePainter* editor = painter())
        editor->restoreAnnotations(draft.annotations);
    else
        m_pendingAnnotations = draft.annotations;
}
