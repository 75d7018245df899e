#pragma once

#include "core/api_failure.h"
#include "core/service_registry.h"
#include "domain/modules/bundle/repositories/bundle_repository.h"
#include "domain/modules/bundle/usecases/delete_api_picture_use_case.h"
#include "domain/modules/bundle/usecases/delete_bundle_use_case.h"
#include "domain/modules/bundle/usecases/download_bundle_pdf_use_case.h"
#include "domain/modules/bundle/usecases/get_bundles_use_case.h"
#include "domain/modules/bundle/usecases/get_saved_pictures_use_case.h"
#include "domain/modules/bundle/usecases/rename_bundle_use_case.h"
#include "domain/modules/bundle/usecases/restore_trash_api_pictures_use_case.h"
#include "domain/modules/bundle/usecases/save_bundle_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_picture_use_case.h"
#include "domain/modules/bundle/usecases/solve_bundle_use_case.h"
#include "domain/modules/bundle/usecases/trash_api_pictures_use_case.h"
#include "support/gate.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A bundle repository in memory for controller and screen tests: it records every call as a
// line ("saveBundle new [a.png,b.png]"), answers the list from `pages` (or `pageFor`), and fails
// any operation whose name is in `failing` with an ApiFailure carrying `failureKey`. While `gate`
// is shut, every call waits at it. The upload and the report keep the transfer they were given
// (`uploadTransfers`, `pdfTransfers`, in call order); cancelling it ends their wait at the gate
// at once and fails the call like a stopped request (an ApiFailure without a message).
class FakeBundleRepository final : public BundleRepository {
public:
    QStringList calls;
    QList<GetBundlesParams> listFilters;
    QList<InfinitePaginationParams> listPages;
    // Page n (1-based) of the list; pages past the end are empty.
    QList<QList<BundleEntity>> pages;
    // When set, answers the list instead of `pages`.
    std::function<Result<QList<BundleEntity>>(const GetBundlesParams&, InfinitePaginationParams)> pageFor;
    QHash<QString, QList<PictureEntity>> pictures;        // bundle name → not archived
    QHash<QString, QList<PictureEntity>> trashedPictures; // bundle name → archived
    QStringList failing;
    QString failureKey = QStringLiteral("apiError_bundle_not_found");
    QList<BundleModel> uploads;
    QList<std::shared_ptr<TransferControl>> uploadTransfers;
    QList<std::shared_ptr<TransferControl>> pdfTransfers;
    // When set, a report that succeeds is written with these bytes to the path it yields.
    std::optional<QByteArray> reportBytes;
    Gate gate;
    // While it holds gates, each pictures call takes the first one and waits there instead of at
    // `gate`: a test opens them in any order to make answers arrive out of order.
    QList<std::shared_ptr<Gate>> pictureGates;

    // Registers this repository and every bundle use case over it in `registry`.
    static std::shared_ptr<FakeBundleRepository> install(ServiceRegistry& registry) {
        auto fake = std::make_shared<FakeBundleRepository>();
        std::shared_ptr<BundleRepository> repository = fake;
        registry.registerInstance<BundleRepository>(repository);
        registry.registerInstance(std::make_shared<DeleteApiPictureUseCase>(repository));
        registry.registerInstance(std::make_shared<RestoreTrashApiPicturesUseCase>(repository));
        registry.registerInstance(std::make_shared<TrashApiPicturesUseCase>(repository));
        registry.registerInstance(std::make_shared<GetSavedPicturesUseCase>(repository));
        registry.registerInstance(std::make_shared<GetBundlesUseCase>(repository));
        registry.registerInstance(std::make_shared<DeleteBundleUseCase>(repository));
        registry.registerInstance(std::make_shared<DownloadBundlePdfUseCase>(repository));
        registry.registerInstance(std::make_shared<SaveBundleUseCase>(repository));
        registry.registerInstance(std::make_shared<SolveBundlePictureUseCase>(repository));
        registry.registerInstance(std::make_shared<SolveBundleUseCase>(repository));
        registry.registerInstance(std::make_shared<RenameBundleUseCase>(repository));
        return fake;
    }

    QCoro::Task<Result<QList<BundleEntity>>> getBundles(GetBundlesParams filter,
                                                        InfinitePaginationParams paging) override {
        calls << QStringLiteral("getBundles page %1").arg(paging.currentPage);
        listFilters << filter;
        listPages << paging;
        co_await gate.pass();
        if (failing.contains(QStringLiteral("getBundles")))
            co_return Result<QList<BundleEntity>>(failure());
        if (pageFor)
            co_return pageFor(filter, paging);
        const int index = paging.currentPage - 1;
        co_return Result<QList<BundleEntity>>(index >= 0 && index < pages.size() ? pages.at(index)
                                                                                 : QList<BundleEntity>());
    }

    QCoro::Task<Result<QList<PictureEntity>>> getBundlePictures(QString bundleName,
                                                                std::optional<bool> isTrashed) override {
        calls << QStringLiteral("getBundlePictures %1 %2")
                     .arg(bundleName, isTrashed ? (*isTrashed ? QStringLiteral("true") : QStringLiteral("false"))
                                                : QStringLiteral("null"));
        if (!pictureGates.isEmpty()) {
            const std::shared_ptr<Gate> own = pictureGates.takeFirst();
            co_await own->pass();
        } else {
            co_await gate.pass();
        }
        if (failing.contains(QStringLiteral("getBundlePictures")))
            co_return Result<QList<PictureEntity>>(failure());
        co_return Result<QList<PictureEntity>>(isTrashed.value_or(false) ? trashedPictures.value(bundleName)
                                                                         : pictures.value(bundleName));
    }

    QCoro::Task<VoidResult> saveBundle(BundleModel bundle, std::shared_ptr<TransferControl> transfer) override {
        QStringList names;
        for (const FileModel& file : bundle.files)
            names << file.file.section(QLatin1Char('/'), -1);
        uploads << bundle;
        uploadTransfers << transfer;
        calls << QStringLiteral("saveBundle ") + bundle.name + QStringLiteral(" [") + names.join(QLatin1Char(',')) +
                     QLatin1Char(']');
        co_await passGate(transfer);
        if (transfer && transfer->isCancelled())
            co_return VoidResult(stopped());
        if (failing.contains(QStringLiteral("saveBundle")))
            co_return VoidResult(failure());
        co_return VoidResult(Unit{});
    }
    QCoro::Task<VoidResult> trashBundlePictures(QString bundleName, QStringList pictureNames) override {
        return plain(QStringLiteral("trashBundlePictures"), bundleName + QLatin1Char(' ') + pictureNames.join(QLatin1Char(',')));
    }
    QCoro::Task<VoidResult> restoreTrashedBundlePictures(QString bundleName, QStringList pictureNames) override {
        return plain(QStringLiteral("restoreTrashedBundlePictures"),
                     bundleName + QLatin1Char(' ') + pictureNames.join(QLatin1Char(',')));
    }
    QCoro::Task<VoidResult> renameBundle(QString newName, QString bundleName) override {
        return plain(QStringLiteral("renameBundle"), bundleName + QStringLiteral(" -> ") + newName);
    }
    QCoro::Task<VoidResult> solveBundle(QString bundleName) override {
        return plain(QStringLiteral("solveBundle"), bundleName);
    }
    QCoro::Task<VoidResult> solveBundlePicture(QString bundleName, QString pictureName) override {
        return plain(QStringLiteral("solveBundlePicture"), bundleName + QLatin1Char(' ') + pictureName);
    }
    QCoro::Task<VoidResult> deleteBundle(QString bundleName) override {
        return plain(QStringLiteral("deleteBundle"), bundleName);
    }
    QCoro::Task<Result<QString>> downloadBundlePdf(QString bundleName, QString directory,
                                                   std::shared_ptr<TransferControl> transfer) override {
        calls << QStringLiteral("downloadBundlePdf %1").arg(bundleName);
        pdfTransfers << transfer;
        co_await passGate(transfer);
        if (transfer && transfer->isCancelled())
            co_return Result<QString>(stopped());
        if (failing.contains(QStringLiteral("downloadBundlePdf")))
            co_return Result<QString>(failure());
        const QString written = directory + QLatin1Char('/') + bundleName;
        if (reportBytes) {
            QFile file(written);
            if (!file.open(QIODevice::WriteOnly) || file.write(*reportBytes) != reportBytes->size())
                co_return Result<QString>(failure());
        }
        co_return Result<QString>(written);
    }

private:
    std::shared_ptr<Failure> failure() const {
        return std::make_shared<ApiFailure>(Json(), 400, failureKey, failureKey);
    }
    // What the data layer gives for a request the user stopped.
    static std::shared_ptr<Failure> stopped() {
        return std::make_shared<ApiFailure>(Json(), std::nullopt, QString(), QString());
    }

    // Waits at the gate; a cancel of `transfer` ends the wait too.
    QCoro::Task<> passGate(std::shared_ptr<TransferControl> transfer) {
        if (transfer && transfer->isCancelled())
            co_return;
        if (gate.isOpen() || !transfer) {
            co_await gate.pass();
            co_return;
        }
        // Resumed from inside its own signal: it goes away later, not with this frame.
        const std::unique_ptr<Gate, void (*)(Gate*)> either(new Gate, [](Gate* door) { door->deleteLater(); });
        either->shut();
        QObject::connect(&gate, &Gate::opened, either.get(), &Gate::open);
        QObject::connect(transfer.get(), &TransferControl::cancelled, either.get(), &Gate::open);
        co_await either->pass();
    }

    QCoro::Task<VoidResult> plain(QString operation, QString arguments) {
        calls << operation + QLatin1Char(' ') + arguments;
        co_await gate.pass();
        if (failing.contains(operation))
            co_return VoidResult(failure());
        co_return VoidResult(Unit{});
    }
};
