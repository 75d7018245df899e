#include "files/picture_url.h"

#include "http/percent_encoding.h"

namespace zserver {

std::string PictureUrl::build(const std::string& baseUrl, const std::string& fileId,
                              const std::string& name) {
    return baseUrl + "/v1/file/picture/" + fileId + "/" + PercentEncoding::encodeSegment(name);
}

} // namespace zserver
