#include "data/modules/checklist/remote/checklist_api_data_source.h"

#include "core/downloads_folder.h"
#include "core/part_file_register.h"
#include "data/modules/checklist/remote/checklist_file.h"
#include "data/utils/api_utils.h"
#include "data/utils/streamed_pdf.h"

#include <QDir>
#include <QScopeGuard>
#include <chrono>

namespace {
qint64 microsNow() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

ChecklistApiDataSource::ChecklistApiDataSource(std::shared_ptr<ChecklistApiService> service, QString directory)
    : m_service(std::move(service)), m_directory(std::move(directory)) {}

QString ChecklistApiDataSource::directory() const {
    if (!m_directory.isEmpty())
        return m_directory;
    // Kept for the user, like anything else they download: it outlives the run.
    return DownloadsFolder::ofDesktop();
}

QCoro::Task<Result<QString>> ChecklistApiDataSource::downloadChecklist(std::optional<QString> jobNumber,
                                                                       std::optional<int> count,
                                                                       std::optional<QString> serialNumber,
                                                                       std::optional<bool> used) {
    auto service = m_service;
    const QString folder = directory();
    return ApiUtils::guarded([service, folder, jobNumber, count, serialNumber,
                              used]() -> QCoro::Task<Result<QString>> {
        if (folder.isEmpty() || !QDir(folder).exists())
            throw std::runtime_error("no folder for the checklist");
        const qint64 micros = microsNow();
        const QString name = ChecklistFile::nameFor(jobNumber, ChecklistFile::numberAt(micros));
        // Noted before it exists and forgotten after it is gone, so a kill at any moment leaves
        // nothing the next start cannot find.
        const PartFileRegister notes;
        const QString note = notes.note(StreamedPdf::pathFor(folder, name));
        const auto forget = qScopeGuard([&notes, &note] { notes.drop(note); });
        StreamedPdf work(folder, name);
        const BytesResponse response =
            co_await service->downloadChecklist(jobNumber, count, serialNumber, used, work.path());
        if (!ApiUtils::isSuccess(response.httpCode()))
            co_return Result<QString>(ApiUtils::failureOf(response));
        if (!work.isPdf())
            co_return Result<QString>(std::make_shared<LocalFailure>(QStringLiteral("something_went_wrong")));
        co_return Result<QString>(ChecklistFile::placeNew(folder, jobNumber, work, micros));
    });
}
