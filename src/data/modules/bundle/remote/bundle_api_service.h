#pragma once

#include "data/core/network/api_service.h"
#include "domain/modules/bundle/usecases/get_bundles_params.h"
#include "models/modules/bundle/bundle_model.h"

#include <QStringList>
#include <memory>

// The bundle and picture requests, on the authorised main client; the report, which the server
// may take a while to build, on the downloading client with its longer time-outs. Names travel in
// paths as single percent-encoded segments.
class BundleApiService {
public:
    // `reportCap` bounds the report's size and time (the registered NetworkTimeouts::reports).
    BundleApiService(std::shared_ptr<ApiService> api, std::shared_ptr<ApiService> downloads, ReplyCap reportCap = {})
        : m_api(std::move(api)), m_downloads(std::move(downloads)), m_reportCap(reportCap) {}

    QCoro::Task<JsonResponse> getBundles(GetBundlesParams filter, InfinitePaginationParams paging);
    QCoro::Task<JsonResponse> getBundlePictures(QString bundleName, std::optional<bool> isTrashed);
    // Throws before anything is sent when one of the files cannot be opened. `transfer` hears
    // the bytes sent and may stop the upload.
    QCoro::Task<JsonResponse> saveBundle(BundleModel bundle, std::shared_ptr<TransferControl> transfer);
    QCoro::Task<JsonResponse> trashPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<JsonResponse> restoreTrashedPictures(QString bundleName, QStringList pictureNames);
    QCoro::Task<JsonResponse> renameBundle(QString newName, QString bundleName);
    QCoro::Task<JsonResponse> solveBundle(QString bundleName);
    QCoro::Task<JsonResponse> solvePicture(QString bundleName, QString pictureName);
    QCoro::Task<JsonResponse> deleteBundle(QString bundleName);
    // The report, written into `bodyFile` as it arrives. `transfer` hears the bytes received and
    // may stop the download.
    QCoro::Task<BytesResponse> downloadBundle(QString bundleName, std::shared_ptr<TransferControl> transfer,
                                              QString bodyFile);

    // The query of the list: "search" (when not empty), "filter", "sortBy", "order".
    static Json bundlesQuery(const GetBundlesParams& filter);
    // The compact "filter" text: dates and counts only as pairs, the end date moved to the
    // last second of its day, "type" always.
    static QString bundlesFilter(const GetBundlesParams& filter);
    // The multipart form of an upload: "id", then one "file" part per file. Every file is
    // opened here, so an unreadable one throws before a request exists.
    static std::shared_ptr<FormData> uploadForm(const BundleModel& bundle);

private:
    std::shared_ptr<ApiService> m_api;
    std::shared_ptr<ApiService> m_downloads;
    ReplyCap m_reportCap;
};
