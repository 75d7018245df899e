#include "bundles/bundle_upload.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "base/iso_time.h"
#include "base/secure_random.h"
#include "bundles/bundle_names.h"
#include "bundles/bundle_repository.h"
#include "bundles/picture_repository.h"
#include "db/database.h"
#include "db/sql_transaction.h"
#include "files/file_repository.h"
#include "files/file_store.h"
#include "files/picture_name.h"
#include "files/picture_storage.h"
#include "files/running_uploads.h"
#include "files/upload_parts.h"
#include "http/request_context.h"

#include <vector>

namespace zserver {

namespace {

struct StoredUpload {
    FileRow file;
    std::string uploadedName;
};

std::string freeName(PictureRepository& pictures, const std::string& bundleId, const std::string& wanted) {
    std::string name = wanted;
    for (int n = 2; pictures.find(bundleId, name); ++n)
        name = PictureName::numbered(wanted, n);
    return name;
}

} // namespace

BundleUpload::Outcome BundleUpload::apply(const RequestContext& context) const {
    if (!context.isMultipart())
        throw ApiError(415, ErrorCode::UnsupportedMediaType, "Uploads must be sent as multipart form data.");
    const std::vector<UploadPart>& parts = context.raw().parts;
    const std::string name = UploadParts::text(parts, "id", true);
    BundleNames::check(name);
    const std::string broke = UploadParts::text(parts, "broke", false);
    const std::vector<const UploadPart*> files = UploadParts::named(parts, "file");
    if (int(files.size()) > m_maxFiles)
        throw ApiError(413, ErrorCode::TooManyFiles,
                       "At most " + std::to_string(m_maxFiles) + " files can be uploaded at once.");

    const RunningUploads::Held running = m_running.begin();
    std::vector<StoredUpload> stored;
    std::vector<FileRow> replaced;
    Outcome outcome;
    std::optional<ApiError> firstRefusal;
    try {
        for (const UploadPart* part : files) {
            try {
                stored.push_back({UploadParts::storePicture(m_pictures, *part), part->filename});
            } catch (const ApiError& error) {
                if (error.status() != 413 && error.status() != 415)
                    throw;
                if (!firstRefusal)
                    firstRefusal = error;
                outcome.refused.push_back({PictureName::lastComponent(part->filename), error.code(), error.message()});
            }
        }
        if (stored.empty() && firstRefusal)
            throw *firstRefusal;

        auto connection = m_database.acquire();
        SqlTransaction transaction(*connection);
        BundleRepository bundles(*connection);
        PictureRepository pictures(*connection);
        FileRepository files(*connection);
        const std::string now = IsoTime::now();
        auto folder = bundles.findByName(name);
        if (!folder) {
            folder = BundleRow{SecureRandom::hexId(), name, BundleNames::kindOf(name), now, now};
            bundles.insert(*folder);
            outcome.created = true;
        }
        for (const StoredUpload& upload : stored) {
            files.insert(upload.file);
            const std::string wanted = PictureName::fromUpload(upload.uploadedName, upload.file.format);
            const auto existing = pictures.find(folder->id, wanted);
            if (folder->kind == BundleRow::Kind::Workflow && existing) {
                pictures.replaceFile(existing->id, upload.file.id, context.caller().user.username);
                if (auto old = files.find(existing->fileId)) {
                    files.remove(old->id);
                    replaced.push_back(*old);
                }
                continue;
            }
            PictureRow picture;
            picture.bundleId = folder->id;
            picture.name = existing ? freeName(pictures, folder->id, wanted) : wanted;
            picture.fileId = upload.file.id;
            picture.username = context.caller().user.username;
            picture.broke = folder->kind == BundleRow::Kind::Bundle && (broke == "true" || broke == "1");
            picture.createdAt = now;
            pictures.append(picture);
        }
        if (!stored.empty())
            bundles.touch(folder->id, now);
        transaction.commit();
        outcome.folder = *folder;
        outcome.stored = int(stored.size());
    } catch (...) {
        for (const StoredUpload& upload : stored)
            m_pictures.discard(upload.file);
        throw;
    }
    for (const FileRow& file : replaced)
        m_files.remove(file);
    return outcome;
}

} // namespace zserver
