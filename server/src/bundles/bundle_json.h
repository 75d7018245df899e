#pragma once

#include "bundles/bundle_row.h"
#include "bundles/picture_row.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zserver {

// Bundles and their pictures on the wire.
class BundleJson {
public:
    // "id", "name", "count", "hasBroken", "is_trashed_images", "updated_at", "is_solved", "images";
    // "images" lists the addresses of the pictures not in the archive, in order.
    static nlohmann::ordered_json bundle(const BundleSummary& summary,
                                         const std::vector<PictureRow>& pictures, const std::string& baseUrl);
    // "imageUrl", "name", "type", "username", "broke", "is_trashed", "created_at", "is_solved"
    // (null for a picture that is not broken).
    static nlohmann::ordered_json picture(const PictureRow& picture, const std::string& baseUrl);
    static std::string addressOf(const PictureRow& picture, const std::string& baseUrl);
    static nlohmann::ordered_json addresses(const std::vector<PictureRow>& pictures,
                                            const std::string& baseUrl);
};

} // namespace zserver
