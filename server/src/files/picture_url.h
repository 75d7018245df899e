#pragma once

#include <string>

namespace zserver {

// Addresses of stored pictures: <base>/v1/file/picture/<file id>/<picture name>. The id finds
// the file; the name is the last path segment, so a client that names a download after the
// address gets the picture's own file name.
class PictureUrl {
public:
    static std::string build(const std::string& baseUrl, const std::string& fileId, const std::string& name);
};

} // namespace zserver
