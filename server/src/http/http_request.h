#pragma once

#include "http/upload_part.h"

#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace zserver {

// A request as the connection read it: the header, and a body read by the route's rule (a JSON
// text held in memory, or the parts of a multipart upload whose files went to disk).
struct HttpRequest {
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return ::strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };

    std::string method;
    std::string target;
    std::multimap<std::string, std::string, NameLess> headers;
    std::string remoteAddress;
    std::string body;
    bool multipart = false;
    std::vector<UploadPart> parts;

    bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
    // The first value of the header, or empty.
    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

} // namespace zserver
