#include "reports/report_routes.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "bundles/bundle_repository.h"
#include "bundles/folder_operations.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/image_variants.h"
#include "files/private_temporary_file.h"
#include "http/file_response.h"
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

// Pictures read from the database at a time while a report is drawn.
constexpr int EntriesAtATime = 200;

ApiError bundleGone() {
    return ApiError::notFound(ErrorCode::BundleNotFound, "The bundle does not exist.");
}

void namePdf(HttpResponse& response, const std::string& fileName) {
    response.setHeader("Content-Disposition",
                        "attachment; filename*=UTF-8''" + PercentEncoding::encodeSegment(fileName) + ".pdf");
}

} // namespace

ReportRoutes::ReportRoutes(Database& database, const FileStore& files, const ImageVariants& variants)
    : m_database(database), m_files(files), m_variants(variants) {}

void ReportRoutes::addTo(Router& router) {
    using R = HttpResponse;
    router.add("GET", "/v1/report/create/{name}", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { bundleReport(c, r); });
    router.add("POST", "/v1/report/checklist", Access::signedIn(Role::Admin),
               [this](RequestContext& c, R& r) { checklist(c, r); });
}

void ReportRoutes::bundleReport(RequestContext& context, HttpResponse& response) {
    BundleReportWriter::Header header;
    std::string bundleId;
    {
        auto connection = m_database.acquire();
        // One snapshot: the bundle may be deleted between two reads.
        SqlTransaction transaction(*connection);
        const BundleRow row =
            FolderOperations::require(*connection, context.pathParam(0), BundleRow::Kind::Bundle);
        const auto counted = BundleRepository(*connection).summary(row.id);
        if (!counted)
            throw bundleGone();
        const BundleSummary& summary = *counted;
        bundleId = row.id;
        header.name = QString::fromStdString(row.name);
        header.updatedAt = QString::fromStdString(row.updatedAt);
        header.pictures = summary.count + summary.trashed;
        header.broken = summary.openBroken;
        header.solved = summary.broken - summary.openBroken;
        header.archived = summary.trashed;
    }
    // The pictures that were there when the report began, read a few at a time so that no
    // connection is held while drawing; pictures are only ever added at the end. A bundle
    // deleted meanwhile (its files with it) ends the report with 404, whenever that is noticed.
    std::optional<PictureRow> last;
    int left = header.pictures;
    const auto stillThere = [&] {
        auto connection = m_database.acquire();
        return BundleRepository(*connection).summary(bundleId).has_value();
    };
    const auto next = [&]() {
        std::vector<std::pair<BundleReportWriter::Entry, std::optional<FileRow>>> read;
        if (left > 0) {
            auto connection = m_database.acquire();
            if (!BundleRepository(*connection).summary(bundleId))
                throw bundleGone();
            FileRepository fileRows(*connection);
            for (const PictureRow& picture :
                 PictureRepository(*connection).after(bundleId, last, std::min(left, EntriesAtATime))) {
                BundleReportWriter::Entry entry;
                entry.name = QString::fromStdString(picture.name);
                entry.uploader = QString::fromStdString(picture.username.value_or(""));
                entry.createdAt = QString::fromStdString(picture.createdAt);
                entry.broken = picture.broke;
                entry.solved = picture.solved;
                entry.archived = picture.trashed;
                read.emplace_back(entry, fileRows.find(picture.fileId));
                last = picture;
            }
            left -= int(read.size());
            if (read.empty())
                left = 0;
        }
        std::vector<BundleReportWriter::Entry> entries;
        for (auto& [entry, file] : read) {
            try {
                if (file)
                    entry.imagePath = QString::fromStdString(m_variants.pathFor(*file, "md"));
            } catch (const std::exception&) {
                if (!stillThere())
                    throw bundleGone();
                throw;
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    };
    PrivateTemporaryFile pdf(m_files.temporaryDirectory());
    {
        const WorkSlots::Held slot = m_slots.take();
        BundleReportWriter::write(header, next, pdf.device());
    }
    if (!stillThere())
        throw bundleGone();
    const std::uint64_t size = pdf.size();
    namePdf(response, header.name.toStdString());
    FileResponse::send(response, pdf.takeDescriptor(), size, "application/pdf");
}

void ReportRoutes::checklist(RequestContext& context, HttpResponse& response) {
    const Checklist checklist = readChecklist(context.jsonBody());
    QByteArray pdf;
    {
        const WorkSlots::Held slot = m_slots.take();
        pdf = ChecklistWriter::write(checklist);
    }
    response.status = 200;
    namePdf(response, "AUFTRAG-" + checklist.jobNumber.value_or(checklist.serialNumber.value_or("")));
    response.setContent(pdf.toStdString(), "application/pdf");
}

} // namespace zserver
