#include "data/modules/checklist/remote/checklist_api_data_source.h"

#include "core/private_temp_folder.h"
#include "data/modules/checklist/remote/checklist_file.h"
#include "data/utils/api_utils.h"

#include <QDir>
#include <chrono>

namespace {
constexpr char pdfMagic[] = "%PDF-";

qint64 microsNow() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

ChecklistApiDataSource::ChecklistApiDataSource(std::shared_ptr<ChecklistApiService> service, QString directory)
    : m_service(std::move(service)), m_directory(std::move(directory)) {}

QString ChecklistApiDataSource::directory() {
    if (!m_directory.isEmpty())
        return m_directory;
    if (!m_ownFolder) {
        // Made on first use, with owner-only rights, under a name nobody can guess ahead; a
        // later start removes it if this run is killed.
        m_ownFolder = std::make_unique<QTemporaryDir>(PrivateTempFolder::pathTemplate());
    }
    return m_ownFolder->isValid() ? m_ownFolder->path() : QString();
}

QCoro::Task<Result<QString>> ChecklistApiDataSource::downloadChecklist(std::optional<QString> jobNumber,
                                                                       std::optional<int> count,
                                                                       std::optional<QString> serialNumber,
                                                                       std::optional<bool> used) {
    auto service = m_service;
    const QString folder = directory();
    return ApiUtils::guarded([service, folder, jobNumber, count, serialNumber,
                              used]() -> QCoro::Task<Result<QString>> {
        const BytesResponse response = co_await service->downloadChecklist(jobNumber, count, serialNumber, used);
        if (!ApiUtils::isSuccess(response.httpCode()))
            co_return Result<QString>(ApiUtils::failureOf(response));
        const QByteArray bytes = response.data().value_or(QByteArray());
        // A proxy's or a login page's HTML also comes as 200; only a PDF is written and opened.
        if (!bytes.startsWith(pdfMagic))
            co_return Result<QString>(std::make_shared<LocalFailure>(QStringLiteral("something_went_wrong")));
        co_return Result<QString>(ChecklistFile::writeNew(folder, jobNumber, bytes, microsNow()));
    });
}
