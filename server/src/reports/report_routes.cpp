#include "reports/report_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "bundles/bundle_repository.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "files/file_repository.h"
#include "files/image_variants.h"
#include "http/json_fields.h"
#include "http/percent_encoding.h"
#include "http/request_context.h"
#include "http/router.h"
#include "reports/bundle_report_writer.h"
#include "reports/checklist_writer.h"

namespace zserver {

namespace {

constexpr std::size_t MaxShortText = 100;
constexpr std::size_t MaxLongText = 300;

Checklist readChecklist(const nlohmann::json& body) {
    const JsonFields fields(body, ErrorCode::InvalidField);
    Checklist checklist;
    checklist.jobNumber = fields.optionalString("auftrag", MaxShortText);
    checklist.address = fields.requireString("address", MaxLongText);
    checklist.articleNumber = fields.requireString("article_nr", MaxLongText);
    checklist.articleName = fields.requireString("article_name", MaxLongText);
    checklist.count = fields.optionalInteger("count");
    if (checklist.count && (*checklist.count < 0 || *checklist.count > 1'000'000))
        fields.refuse("count", "a quantity from 0 to 1000000");
    checklist.used = fields.optionalBool("used");
    checklist.serialNumber = fields.optionalString("serial_number", MaxShortText);
    if (checklist.jobNumber && checklist.jobNumber->empty())
        checklist.jobNumber.reset();
    if (checklist.serialNumber && checklist.serialNumber->empty())
        checklist.serialNumber.reset();
    if (!checklist.jobNumber && !checklist.serialNumber)
        throw ApiError::badRequest(ErrorCode::MissingField,
                                   "A checklist needs \"auftrag\" or \"serial_number\".");
    return checklist;
}

void sendPdf(httplib::Response& response, const QByteArray& pdf, const std::string& fileName) {
    response.status = 200;
    response.set_header("Content-Disposition",
                        "attachment; filename*=UTF-8''" + PercentEncoding::encodeSegment(fileName) + ".pdf");
    response.set_content(pdf.toStdString(), "application/pdf");
}

} // namespace

ReportRoutes::ReportRoutes(Database& database, const ImageVariants& variants)
    : m_database(database), m_variants(variants) {}

void ReportRoutes::addTo(Router& router) {
    using R = httplib::Response;
    router.add("GET", "/v1/report/create/{name}", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { bundleReport(c, r); });
    router.add("POST", "/v1/report/checklist", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { checklist(c, r); });
}

void ReportRoutes::bundleReport(RequestContext& context, httplib::Response& response) {
    BundleReportWriter::Bundle bundle;
    std::vector<std::pair<FileRow, std::size_t>> files;
    {
        auto connection = m_database.acquire();
        const BundleRow row =
            FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
        bundle.name = QString::fromStdString(row.name);
        bundle.updatedAt = QString::fromStdString(row.updatedAt);
        FileRepository fileRows(*connection);
        for (const PictureRow& picture : PictureRepository(*connection).ofBundle(row.id)) {
            BundleReportWriter::Entry entry;
            entry.name = QString::fromStdString(picture.name);
            entry.uploader = QString::fromStdString(picture.username.value_or(""));
            entry.createdAt = QString::fromStdString(picture.createdAt);
            entry.broken = picture.broke;
            entry.solved = picture.solved;
            entry.archived = picture.trashed;
            if (auto file = fileRows.find(picture.fileId))
                files.emplace_back(*file, bundle.pictures.size());
            bundle.pictures.push_back(entry);
        }
    }
    QByteArray pdf;
    {
        const WorkSlots::Held slot = m_slots.take();
        for (const auto& [file, index] : files)
            bundle.pictures[index].imagePath = QString::fromStdString(m_variants.pathFor(file, "md"));
        pdf = BundleReportWriter::write(bundle);
    }
    sendPdf(response, pdf, bundle.name.toStdString());
}

void ReportRoutes::checklist(RequestContext& context, httplib::Response& response) {
    const Checklist checklist = readChecklist(context.jsonBody());
    QByteArray pdf;
    {
        const WorkSlots::Held slot = m_slots.take();
        pdf = ChecklistWriter::write(checklist);
    }
    sendPdf(response, pdf, "AUFTRAG-" + checklist.jobNumber.value_or(checklist.serialNumber.value_or("")));
}

} // namespace zserver
