#pragma once

#include "models/modules/workflow/workflow_picture_entity.h"
#include "models/modules/workflow/workflow_type.h"
#include "presentation/views/workflows/workflow_step_draft_store.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class AddStepWidget;
class ImagePainter;
class PictureBottomWidgets;
class PictureTopWidgetsRow;
class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;
class WorkflowController;
class WorkflowStepDraftSession;
class WorkflowStepDropArea;
class WorkflowStepTexts;
class WorkflowStepsListWidget;

// Edits the steps of one workflow inside its window: the numbered step column (add, select,
// drag to reorder), the selected step's picture in the annotation editor, its title and
// description, and "save" for the selected step. The selection lives in the WorkflowController.
//
// Unsaved work (changed texts, annotations) is never dropped without asking: switching steps,
// adding or moving one, "delete" and closing the window ask first. A second after each change it
// is also kept as a draft on disk, which is offered back when the step is opened again after
// the program ended without saving or discarding it.
class WorkflowPicturesPage : public QWidget {
    Q_OBJECT
public:
    WorkflowPicturesPage(
        WorkflowController& workflows, QString bundleName, WorkflowType workflowType,
        QWidget* parent = nullptr,
        std::shared_ptr<WorkflowStepDraftStore> drafts = std::make_shared<WorkflowStepDraftStore>());
    ~WorkflowPicturesPage() override;

    // The workflow's full server name.
    const QString& bundleName() const { return m_bundleName; }
    WorkflowType workflowType() const { return m_workflowType; }
    // After a rename: the page goes on with the steps of the new name.
    void setBundleName(const QString& bundleName);

    AddStepWidget* addStepWidget() const { return m_addStep; }
    WorkflowStepsListWidget* stepsList() const { return m_list; }
    WorkflowStepDropArea* pictureArea() const { return m_area; }
    PictureTopWidgetsRow* topRow() const { return m_topRow; }
    TextInputWidget* descriptionField() const;
    SimpleButtonWidget* deleteButton() const;
    SimpleButtonWidget* saveButton() const;
    TextEditingController* titleController() const;
    TextEditingController* descriptionController() const;
    ImagePainter* painter() const;
    const QStringList& addedFiles() const { return m_addedFiles; }
    WorkflowStepDraftSession* drafts() const { return m_drafts; }
    bool isSaving() const { return m_saving; }
    // Something unsaved is kept as the draft it would be written as.
    WorkflowStepDraft currentDraft() const;

    // The selected index (0 when nothing is selected yet).
    int selectedIndex() const;
    QList<WorkflowPictureEntity> steps() const;
    // Texts differ from the step's or something is drawn.
    bool hasUnsavedChanges() const;
    // What the selected step's draft is filed under; empty for a new step without a file.
    QString draftKey() const;

    // The user's actions; each asks first where unsaved work would be lost.
    void selectStep(int index);
    void addStep();
    // Files picked or dropped for a step without a picture of its own.
    void addFiles(const QStringList& files);
    void moveStep(int from, int to);
    QCoro::Task<> save();
    // "delete", Escape with nothing to cancel, and the window's close.
    void requestClose();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildStepColumn();
    QWidget* buildEditorColumn();
    void onStepsChanged();
    void applyDefaultSelection(const QList<WorkflowPictureEntity>& steps);
    // Selects without asking: selection, texts, errors, added files as a step's own.
    void applyStep(int index, bool fresh = false);
    // The step called `name` selected anew, as the server now holds it.
    void reselectStep(const QString& name);
    // Shows what the selection calls for; `fresh` builds the editor anew even for the same picture.
    void refreshPictureArea(bool fresh = false);
    void adoptPainter(ImagePainter* painter);
    QCoro::Task<> sortSteps(QStringList names, QString moved);
    bool isBusy() const;

    // Runs `then` at once when nothing would be lost, else after the user agreed to discard it
    // (the draft goes then).
    void confirmDiscard(std::function<void()> then);
    static QCoro::Task<> askToDiscard(QPointer<WorkflowPicturesPage> self, std::function<void()> then);
    void closeWindow();

    void discardDraft();
    void offerDraft();
    void restoreDraft(const WorkflowStepDraft& draft);

    QPointer<WorkflowController> m_workflows;
    QString m_bundleName;
    WorkflowType m_workflowType;
    WorkflowStepDraftSession* m_drafts = nullptr;

    WorkflowStepTexts* m_texts;
    QStringList m_addedFiles;

    AddStepWidget* m_addStep = nullptr;
    WorkflowStepsListWidget* m_list = nullptr;
    PictureTopWidgetsRow* m_topRow = nullptr;
    WorkflowStepDropArea* m_area = nullptr;
    PictureBottomWidgets* m_bottom = nullptr;

    std::optional<QByteArray> m_pendingAnnotations; // a restored draft's, until the editor is there

    bool m_saving = false;
    bool m_asking = false;
    bool m_closing = false;
    bool m_guardInstalled = false;
};
