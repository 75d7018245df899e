#include "data/modules/bundle/remote/bundle_api_data_source.h"

#include "core/json_reader.h"
#include "data/modules/bundle/remote/local_file_name.h"
#include "data/utils/api_decoding.h"
#include "data/utils/api_utils.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace {
constexpr char pdfMagic[] = "%PDF-";
} // namespace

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
    const QString path = QDir(directory).filePath(LocalFileName::of(bundleName));
    return ApiUtils::guarded([service, bundleName, path, transfer]() -> QCoro::Task<Result<QString>> {
        const BytesResponse response = co_await service->downloadBundle(bundleName, transfer);
        if (!ApiUtils::isSuccess(response.httpCode()))
            co_return Result<QString>(ApiUtils::failureOf(response));
        const QByteArray bytes = response.data().value_or(QByteArray());
        // A proxy's or a login page's HTML also comes as 200; only a report is written.
        if (!bytes.startsWith(pdfMagic))
            co_return Result<QString>(std::make_shared<LocalFailure>(QStringLiteral("something_went_wrong")));
        writeWhole(path, bytes);
        co_return Result<QString>(path);
    });
}

void BundleApiDataSource::writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write the report %1: %2").arg(path, file.errorString()).toStdString());
}
