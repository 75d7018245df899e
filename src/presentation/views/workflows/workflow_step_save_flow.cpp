#include "presentation/views/workflows/workflow_step_save_flow.h"

#include "core/logging.h"
#include "core/private_temp_folder.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/utils/safe_file_name.h"
#include "presentation/utils/unique_names.h"
#include "presentation/views/workflows/workflow_controller.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

QString WorkflowStepSaveFlow::pictureNameOf(const Input& input) {
    if (!input.selectedPictureName.isEmpty())
        return input.selectedPictureName;
    return input.addedFiles.isEmpty() ? QString() : QFileInfo(input.addedFiles.first()).fileName();
}

QString WorkflowStepSaveFlow::freeStepName(const QString& name, const QList<WorkflowPictureEntity>& steps) {
    UniqueNames taken;
    for (const WorkflowPictureEntity& step : steps)
        if (!step.name.isEmpty())
            taken.take(step.name);
    return taken.take(name);
}

QCoro::Task<QString> WorkflowStepSaveFlow::upload(QPointer<WorkflowController> controller, QString bundleName,
                                                  QString pictureName, QByteArray bytes) {
    // A private work folder, removed with everything in it once the upload is over. The local
    // name is only made safe; the server is told the picture's own name.
    QTemporaryDir work(PrivateTempFolder::pathTemplate());
    if (!work.isValid())
        co_return QStringLiteral("something_went_wrong");
    const QString local = work.filePath(SafeFileName::of(pictureName));
    {
        QFile file(local);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qCWarning(lcApp) << "the step's picture could not be prepared for upload:" << file.errorString();
            co_return QStringLiteral("something_went_wrong");
        }
    }
    if (!controller)
        co_return QStringLiteral("something_went_wrong");
    const QString message = co_await controller->uploadPictureAs(bundleName, local, pictureName);
    QFile::remove(local);
    co_return message;
}

QCoro::Task<WorkflowStepSaveFlow::Result> WorkflowStepSaveFlow::run(QPointer<WorkflowController> controller,
                                                                    Input input) {
    Result result;
    if (input.title.isEmpty() || input.description.isEmpty()) {
        result.outcome = Outcome::textsMissing;
        co_return result;
    }
    const bool newStep = input.selectedImageUrl.isEmpty();
    result.pictureName = pictureNameOf(input);
    // A new step stands for its picture: without one that decodes there is nothing to name the
    // texts after. A step on the server keeps its picture when its own could not be shown.
    if (result.pictureName.isEmpty() || (newStep && !input.picture)) {
        result.outcome = Outcome::noPicture;
        co_return result;
    }
    if (!controller)
        co_return result;
    // Decided on the name the upload carries, so the texts, the place and the reselection all
    // name the same, new step.
    if (newStep)
        result.pictureName =
            freeStepName(result.pictureName, controller->workflowPictures.get().value(input.bundleName));

    if (input.picture) {
        const QString refused =
            co_await upload(controller, input.bundleName, result.pictureName, *input.picture);
        if (!controller)
            co_return Result{};
        if (!refused.isEmpty()) {
            result.outcome = Outcome::uploadRefused;
            result.message = refused;
            co_return result;
        }
    }

    QString textsMessage;
    WorkflowController::ErrorHandler onTextsError = [&textsMessage](const QString& message) {
        textsMessage = message;
    };
    SetDescriptionWorkflowsParams params{input.description, input.bundleName, result.pictureName,
                                         input.title};
    const bool stored = co_await controller->setWorkflowDescription(onTextsError, params);
    if (!controller)
        co_return Result{};
    if (!stored) {
        result.outcome = Outcome::textsRefused;
        result.message = textsMessage.isEmpty() ? QStringLiteral("something_went_wrong") : textsMessage;
        co_return result;
    }
    result.outcome = Outcome::saved;

    if (newStep && !input.addedFiles.isEmpty()) {
        QString sortMessage;
        WorkflowController::ErrorHandler onSortError = [&sortMessage](const QString& message) {
            sortMessage = message;
        };
        WorkflowController::SuccessHandler onSorted = [] {};
        const QStringList names{result.pictureName};
        co_await controller->sortWorkflowPictures(input.bundleName, onSortError, onSorted, names);
        if (!controller)
            co_return result;
        result.sortMessage = sortMessage;
    }

    co_await controller->getWorkflow(input.bundleName);
    if (!controller)
        co_return result;
    ServiceRegistry& services = ServiceRegistry::instance();
    if (!input.selectedImageUrl.isEmpty() && services.isRegistered<AuthorizedImageLoader>())
        services.get<AuthorizedImageLoader>()->evictPicture(input.selectedImageUrl);
    GetAllWorkflowsParams listParams;
    listParams.type = controller->onlyCompleted.get() ? WorkflowType::completed : input.workflowType;
    controller->getAllWorkflows(listParams);
    co_return result;
}
