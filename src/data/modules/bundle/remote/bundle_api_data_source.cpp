#include "data/modules/bundle/remote/bundle_api_data_source.h"

#include "core/json_reader.h"
#include "data/modules/bundle/remote/local_file_name.h"
#include "data/utils/api_decoding.h"
#include "data/utils/api_utils.h"
#include "data/utils/streamed_pdf.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using ApiDecoding::dataList;
using ApiDecoding::sendAndDecode;
using ApiDecoding::sendOnly;

QCoro::Task<Result<QList<BundleApiDto>>> BundleApiDataSource::getBundles(GetBundlesParams filter,
                                                                        InfinitePaginationParams paging) {
    auto service = m_service;
    return sendAndDecode<QList<BundleApiDto>>(
        [service, filter, paging] { return service->getBundles(filter, paging); },
        [](const std::optional<Json>& data) { return dataList<BundleApiDto>(data, "bundle list reply"); });
}

QCoro::Task<Result<QList<PictureApiDto>>> BundleApiDataSource::getBundlePictures(QString bundleName,
                                                                                std::optional<bool> isTrashed) {
    auto service = m_service;
    return sendAndDecode<QList<PictureApiDto>>(
        [service, bundleName, isTrashed] { return service->getBundlePictures(bundleName, isTrashed); },
        [](const std::optional<Json>& data) { return dataList<PictureApiDto>(data, "picture list reply"); });
}

QCoro::Task<VoidResult> BundleApiDataSource::saveBundle(BundleModel bundle,
                                                        std::shared_ptr<TransferControl> transfer) {
    auto service = m_service;
    return sendOnly([service, bundle, transfer] { return service->saveBundle(bundle, transfer); });
}

QCoro::Task<VoidResult> BundleApiDataSource::trashPictures(QString bundleName, QStringList pictureNames) {
    auto service = m_service;
    return sendOnly([service, bundleName, pictureNames] { return service->trashPictures(bundleName, pictureNames); });
}

QCoro::Task<VoidResult> BundleApiDataSource::restoreTrashedPictures(QString bundleName, QStringList pictureNames) {
    auto service = m_service;
    return sendOnly(
        [service, bundleName, pictureNames] { return service->restoreTrashedPictures(bundleName, pictureNames); });
}

QCoro::Task<VoidResult> BundleApiDataSource::renameBundle(QString newName, QString bundleName) {
    auto service = m_service;
    return sendOnly([service, newName, bundleName] { return service->renameBundle(newName, bundleName); });
}

QCoro::Task<VoidResult> BundleApiDataSource::solveBundle(QString bundleName) {
    auto service = m_service;
    return sendOnly([service, bundleName] { return service->solveBundle(bundleName); });
}

QCoro::Task<VoidResult> BundleApiDataSource::solveBundlePicture(QString bundleName, QString pictureName) {
    auto service = m_service;
    return sendOnly([service, bundleName, pictureName] { return service->solvePicture(bundleName, pictureName); });
}

QCoro::Task<VoidResult> BundleApiDataSource::deleteBundle(QString bundleName) {
    auto service = m_service;
    return sendOnly([service, bundleName] { return service->deleteBundle(bundleName); });
}

QCoro::Task<Result<QString>> BundleApiDataSource::downloadBundlePdf(QString bundleName, QString directory,
                                                                    std::shared_ptr<TransferControl> transfer) {
    auto service = m_service;
    const QString name = LocalFileName::of(bundleName);
    return ApiUtils::guarded([service, bundleName, directory, name, transfer]() -> QCoro::Task<Result<QString>> {
        if (!QDir(directory).exists())
            throw std::runtime_error("no folder for the report");
        // Streamed to disk as it comes, within the registered cap; removed whatever goes wrong.
        StreamedPdf work(directory, name);
        const BytesResponse response = co_await service->downloadBundle(bundleName, transfer, work.path());
        if (!ApiUtils::isSuccess(response.httpCode()))
            co_return Result<QString>(ApiUtils::failureOf(response));
        if (!work.isPdf())
            co_return Result<QString>(std::make_shared<LocalFailure>(QStringLiteral("something_went_wrong")));
        // An earlier report of the same name is replaced only by a complete one.
        const QString path = QDir(directory).filePath(name);
        QFile::remove(path);
        if (!work.moveTo(path))
            throw std::runtime_error(QStringLiteral("cannot write the report %1").arg(path).toStdString());
        co_return Result<QString>(path);
    });
}
