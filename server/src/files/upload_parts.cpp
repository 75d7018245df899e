#include "files/upload_parts.h"

#include "base/api_error.h"
#include "base/error_code.h"
#include "files/picture_storage.h"
#include "files/spool_range_device.h"

namespace zserver {

std::string UploadParts::text(const std::vector<UploadPart>& parts, const char* name, bool required) {
    const auto found = named(parts, name);
    if (found.empty() && !required)
        return {};
    if (found.size() != 1)
        throw ApiError::badRequest(ErrorCode::MissingField,
                                   std::string("Exactly one \"") + name + "\" part is required.");
    if (found.front()->isFile)
        throw ApiError::badRequest(ErrorCode::InvalidField, std::string("\"") + name + "\" must be a text part.");
    return found.front()->text;
}

std::vector<const UploadPart*> UploadParts::named(const std::vector<UploadPart>& parts, const char* name) {
    std::vector<const UploadPart*> found;
    for (const UploadPart& part : parts)
        if (part.name == name)
            found.push_back(&part);
    return found;
}

FileRow UploadParts::storePicture(const PictureStorage& storage, const UploadPart& part) {
    if (!part.isFile)
        return storage.store(part.text);
    SpoolRangeDevice device(part.content);
    return storage.store(device, part.content.size, part.content.truncated());
}

} // namespace zserver
