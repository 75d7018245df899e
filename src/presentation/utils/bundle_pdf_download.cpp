#include "presentation/utils/bundle_pdf_download.h"

#include "presentation/utils/failure_message.h"
#include "core/logging.h"
#include "core/part_file_register.h"
#include "core/private_temp_folder.h"
#include "core/service_registry.h"
#include "domain/modules/bundle/usecases/download_bundle_pdf_use_case.h"
#include "presentation/utils/safe_file_name.h"
#include "presentation/utils/unique_file_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {
const QString kSomethingWentWrong = QStringLiteral("something_went_wrong");
// Someone else may take the chosen name between the look and the rename; this many tries.
constexpr int kPlacementAttempts = 5;

bool isPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

} // namespace

QString BundlePdfDownload::reportFileName(const QString& bundleName) {
    return SafeFileName::of(bundleName + QStringLiteral("_REPORT.pdf"));
}

QCoro::Task<BundlePdfDownload::Outcome> BundlePdfDownload::run(QString folder, QString bundleName,
                                                               std::shared_ptr<TransferControl> transfer) {
    Outcome outcome;
    ServiceRegistry& services = ServiceRegistry::instance();
    if (!services.isRegistered<DownloadBundlePdfUseCase>()) {
        qCWarning(lcApp) << "no report download is registered";
        outcome.error = kSomethingWentWrong;
        co_return outcome;
    }
    // Deleted with this frame, whatever the result: the report never lingers outside the folder.
    QTemporaryDir workspace(PrivateTempFolder::pathTemplate());
    if (!workspace.isValid() || !QFileInfo(folder).isDir()) {
        outcome.error = kSomethingWentWrong;
        co_return outcome;
    }
    const auto useCase = services.get<DownloadBundlePdfUseCase>();
    DownloadBundlePdfParams params{bundleName, workspace.path(), transfer};
    const Result<QString> fetched = co_await useCase->call(std::move(params));
    if (transfer && transfer->isCancelled()) {
        outcome.cancelled = true;
        co_return outcome;
    }
    if (fetched.isFailure()) {
        outcome.error = FailureMessage::keyOf(*fetched.failure());
        co_return outcome;
    }
    // Only a file the download wrote into the private folder is taken over.
    const QFileInfo report(fetched.value());
    if (!report.isFile() || QDir(report.absolutePath()) != QDir(workspace.path())) {
        qCWarning(lcApp) << "the report download named no file in its folder";
        outcome.error = kSomethingWentWrong;
        co_return outcome;
    }
    // Whatever answered may have sent a page or a message with a success status; that is no report.
    if (!isPdf(report.absoluteFilePath())) {
        qCWarning(lcApp) << "the report download brought something that is not a PDF";
        outcome.error = kSomethingWentWrong;
        co_return outcome;
    }
    outcome.path = placeInto(report.absoluteFilePath(), folder, reportFileName(bundleName));
    if (outcome.path.isEmpty())
        outcome.error = kSomethingWentWrong;
    co_return outcome;
}

QString BundlePdfDownload::placeInto(const QString& source, const QString& folder, const QString& fileName) {
    // A hidden name of our own in the target folder first, so the final name only ever appears
    // complete; QFile::copy and QFile::rename both refuse to replace an existing file.
    const QString staging =
        UniqueFilePath::in(folder, QStringLiteral(".") + fileName + QStringLiteral(".part"));
    // Noted before it exists, so a kill at any moment leaves nothing the next start cannot find.
    const PartFileRegister notes;
    const QString note = notes.note(staging);
    const auto forget = qScopeGuard([&notes, &note] { notes.drop(note); });
    if (!QFile::copy(source, staging)) {
        qCWarning(lcApp) << "the report could not be written into" << folder;
        return {};
    }
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        const QString target = UniqueFilePath::in(folder, fileName);
        if (QFile::rename(staging, target))
            return target;
    }
    qCWarning(lcApp) << "the report could not be renamed in" << folder;
    QFile::remove(staging);
    return {};
}
