#pragma once

#include "models/modules/workflow/workflow_picture_entity.h"
#include "models/modules/workflow/workflow_type.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <optional>

class WorkflowController;

// Saving the selected step of the steps editor, without any widget: the picture (when there
// is one to upload), then the texts, then for a new step its place in the order, then the
// reloads. The caller shows what the result says.
class WorkflowStepSaveFlow {
public:
    struct Input {
        QString bundleName; // the workflow's full server name
        WorkflowType workflowType = WorkflowType::uncompleted;
        QString selectedPictureName; // empty for a new step
        QString selectedImageUrl;    // empty for a new step
        QStringList addedFiles;      // files given to a new step, the first one is its picture
        QString title;
        QString description;
        // The annotation editor's picture (exportImage); nothing when no editor is shown or
        // its picture never decoded.
        std::optional<QByteArray> picture;
    };

    enum class Outcome {
        saved,
        textsMissing,  // title or description empty: nothing sent
        noPicture,     // no picture to save the texts for (none, or unreadable): nothing sent
        uploadRefused, // the picture did not reach the server: the texts were not sent
        textsRefused,  // the picture (if any) is in, the texts were refused
        gone,          // the controller went away on the way
    };

    struct Result {
        Outcome outcome = Outcome::gone;
        QString message;     // uploadRefused / textsRefused: the server's message (key or text)
        QString sortMessage; // saved, but the new step's place was refused: its message
        QString pictureName; // the name the step is saved under (a new step's made free first)
    };

    // The picture name the texts belong to: the step's own, else the first added file's name.
    static QString pictureNameOf(const Input& input);
    // `name` when no step in `steps` has it (ignoring case), else its first free numbered form
    // ("IMG_0001 (2).jpg"): the server files a picture by its name, so a new step under another
    // step's name would replace that step.
    static QString freeStepName(const QString& name, const QList<WorkflowPictureEntity>& steps);

    static QCoro::Task<Result> run(QPointer<WorkflowController> controller, Input input);

private:
    static QCoro::Task<QString> upload(QPointer<WorkflowController> controller, QString bundleName,
                                       QString pictureName, QByteArray bytes);
};
