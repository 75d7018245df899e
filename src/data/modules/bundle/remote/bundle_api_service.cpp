#include "data/modules/bundle/remote/bundle_api_service.h"

#include "data/constants/api_constants.h"

namespace {
// Written as held, without a zone designator: a date picked in the local calendar reaches the
// server as the day the user chose.
QString heldTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime endOfDay(const QDateTime& time) {
    QDateTime end = time;
    end.setTime(QTime(23, 59, 59, time.time().msec()));
    return end;
}

Json namesBody(const QStringList& pictureNames) {
    Json names = Json::array();
    for (const QString& name : pictureNames)
        names.push_back(toStd(name));
    return Json{{"file_name", std::move(names)}};
}
} // namespace

QString BundleApiService::bundlesFilter(const GetBundlesParams& filter) {
    Json object = Json::object();
    if (filter.startDate && filter.endDate) {
        object["startDate"] = toStd(heldTime(*filter.startDate));
        object["endDate"] = toStd(heldTime(endOfDay(*filter.endDate)));
    }
    if (filter.countFrom && filter.countTo) {
        object["countFrom"] = *filter.countFrom;
        object["countTo"] = *filter.countTo;
    }
    if (filter.hasBroken)
        object["hasBroken"] = *filter.hasBroken;
    object["type"] = toStd(bundleTypeName(filter.type));
    return jsonText(object);
}

Json BundleApiService::bundlesQuery(const GetBundlesParams& filter) {
    Json query = Json::object();
    if (filter.search && !filter.search->isEmpty())
        query["search"] = toStd(*filter.search);
    query["filter"] = toStd(bundlesFilter(filter));
    query["sortBy"] = "updated_at";
    query["order"] = "DESC";
    return query;
}

std::shared_ptr<FormData> BundleApiService::uploadForm(const BundleModel& bundle) {
    auto form = std::make_shared<FormData>();
    form->addField(QStringLiteral("id"), bundle.name);
    for (const FileModel& file : bundle.files)
        form->addFile(QStringLiteral("file"), file.file, QByteArrayLiteral("application/octet-stream"),
                      file.uploadName);
    return form;
}

QCoro::Task<JsonResponse> BundleApiService::getBundles(GetBundlesParams filter, InfinitePaginationParams paging) {
    const ApiService::Args args{.params = bundlesQuery(filter), .infinitePaginationParams = paging};
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().bundle.base, args);
}

QCoro::Task<JsonResponse> BundleApiService::getBundlePictures(QString bundleName, std::optional<bool> isTrashed) {
    Json filter = Json::object();
    if (isTrashed)
        filter["is_trashed"] = *isTrashed;
    const ApiService::Args args{.params = Json{{"all", true}, {"filter", toStd(jsonText(filter))}}};
    return m_api->getApiResponse(ApiMethods::GET, apiConstants().bundle.getBundleEndpoint(bundleName), args);
}

QCoro::Task<JsonResponse> BundleApiService::saveBundle(BundleModel bundle,
                                                       std::shared_ptr<TransferControl> transfer) {
    const ApiService::Args args{.formData = uploadForm(bundle), .transfer = std::move(transfer)};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().bundle.saveBundleEndpoint, args);
}

QCoro::Task<JsonResponse> BundleApiService::trashPictures(QString bundleName, QStringList pictureNames) {
    const ApiService::Args args{.params = namesBody(pictureNames)};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().bundle.trashPicturesEndpoint(bundleName), args);
}

QCoro::Task<JsonResponse> BundleApiService::restoreTrashedPictures(QString bundleName, QStringList pictureNames) {
    const ApiService::Args args{.params = namesBody(pictureNames)};
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().bundle.restorePicturesEndpoint(bundleName),
                                 args);
}

QCoro::Task<JsonResponse> BundleApiService::renameBundle(QString newName, QString bundleName) {
    const ApiService::Args args{.params = Json{{"name", toStd(newName)}}};
    return m_api->getApiResponse(ApiMethods::PATCH, apiConstants().bundle.renameBundleEndpoint(bundleName), args);
}

QCoro::Task<JsonResponse> BundleApiService::solveBundle(QString bundleName) {
    return m_api->getApiResponse(ApiMethods::POST, apiConstants().bundle.solveBundleEndpoint(bundleName));
}

QCoro::Task<JsonResponse> BundleApiService::solvePicture(QString bundleName, QString pictureName) {
    return m_api->getApiResponse(ApiMethods::POST,
                                 apiConstants().bundle.solvePictureEndpoint(bundleName, pictureName));
}

QCoro::Task<JsonResponse> BundleApiService::deleteBundle(QString bundleName) {
    return m_api->getApiResponse(ApiMethods::DELETE, apiConstants().bundle.deleteBundleEndpoint(bundleName));
}

QCoro::Task<BytesResponse> BundleApiService::downloadBundle(QString bundleName,
                                                            std::shared_ptr<TransferControl> transfer,
                                                            QString bodyFile) {
    const ApiService::Args args{.transfer = std::move(transfer), .cap = m_reportCap, .bodyFile = std::move(bodyFile)};
    return m_downloads->getApiResponse(ApiMethods::GET, apiConstants().bundle.downloadBundleEndpoint(bundleName),
                                       ProgressCallback(), args);
}
