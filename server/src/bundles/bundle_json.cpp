#include "bundles/bundle_json.h"

#include "files/picture_url.h"

namespace zserver {

std::string BundleJson::addressOf(const PictureRow& picture, const std::string& baseUrl) {
    return PictureUrl::build(baseUrl, picture.fileId, picture.name);
}

nlohmann::ordered_json BundleJson::addresses(const std::vector<PictureRow>& pictures,
                                             const std::string& baseUrl) {
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const PictureRow& picture : pictures)
        if (!picture.trashed)
            images.push_back(addressOf(picture, baseUrl));
    return images;
}

nlohmann::ordered_json BundleJson::bundle(const BundleSummary& summary,
                                          const std::vector<PictureRow>& pictures,
                                          const std::string& baseUrl) {
    nlohmann::ordered_json json;
    json["id"] = summary.bundle.id;
    json["name"] = summary.bundle.name;
    json["count"] = summary.count;
    json["hasBroken"] = summary.broken;
    json["is_trashed_images"] = summary.trashed;
    json["updated_at"] = summary.bundle.updatedAt;
    json["is_solved"] = summary.isSolved() ? 1 : 0;
    json["images"] = addresses(pictures, baseUrl);
    return json;
}

nlohmann::ordered_json BundleJson::picture(const PictureRow& picture, const std::string& baseUrl) {
    nlohmann::ordered_json json;
    json["imageUrl"] = addressOf(picture, baseUrl);
    json["name"] = picture.name;
    json["type"] = "reports";
    json["username"] =
        picture.username ? nlohmann::ordered_json(*picture.username) : nlohmann::ordered_json();
    json["broke"] = picture.broke;
    json["is_trashed"] = picture.trashed;
    json["created_at"] = picture.createdAt;
    // Only a broken picture can be solved; the client offers "solve" for exactly false.
    json["is_solved"] = picture.broke ? nlohmann::ordered_json(picture.solved) : nlohmann::ordered_json();
    return json;
}

} // namespace zserver
