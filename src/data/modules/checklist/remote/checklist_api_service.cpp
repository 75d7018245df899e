#include "data/modules/checklist/remote/checklist_api_service.h"

#include "data/constants/api_constants.h"
#include "models/modules/checklist/checklist.h"

namespace {
template <typename T, typename Convert> Json orNull(const std::optional<T>& value, Convert convert) {
    return value ? Json(convert(*value)) : Json(nullptr);
}
std::string text(const QString& value) { return toStd(value); }
template <typename T> T same(const T& value) { return value; }
} // namespace

Json ChecklistApiService::body(const std::optional<QString>& jobNumber, const std::optional<int>& count,
                               const std::optional<QString>& serialNumber, const std::optional<bool>& used) {
    Json json = Json::object();
    json["auftrag"] = orNull(jobNumber, text);
    json["address"] = toStd(Checklist::productAddress);
    json["article_nr"] = toStd(Checklist::productArticleNumber);
    json["article_name"] = toStd(Checklist::productArticleName);
    json["count"] = orNull(count, same<int>);
    json["used"] = orNull(used, same<bool>);
    json["serial_number"] = orNull(serialNumber, text);
    return json;
}

QCoro::Task<BytesResponse> ChecklistApiService::downloadChecklist(std::optional<QString> jobNumber,
                                                                  std::optional<int> count,
                                                                  std::optional<QString> serialNumber,
                                                                  std::optional<bool> used, QString bodyFile) {
    const ApiService::Args args{
        .params = body(jobNumber, count, serialNumber, used), .cap = m_cap, .bodyFile = std::move(bodyFile)};
    return m_downloads->getApiResponse(ApiMethods::POST, apiConstants().checklist.downloadChecklistEndpoint(),
                                       ProgressCallback(), args);
}
