#pragma once

#include "http/body_rule.h"
#include "http/http_request.h"
#include "http/http_response.h"

#include <functional>
#include <memory>
#include <string>

namespace zserver {

// What a connection asks of the server: how the body of a request is to be read (known from
// the method and target alone), and the answer to a complete request, worked out off the
// network threads and handed back through `done`.
class ConnectionHost {
public:
    using Done = std::function<void(HttpResponse)>;

    virtual ~ConnectionHost() = default;
    virtual BodyRule bodyRuleFor(const std::string& method, const std::string& target) const = 0;
    // Whether the body of this upload may be taken: one for a route that needs a sign-in comes
    // only with a signed token, so nobody anonymous can fill the disk with spooled uploads.
    virtual bool mayUpload(const HttpRequest& header) const = 0;
    virtual void serve(std::shared_ptr<HttpRequest> request, Done done) = 0;
};

} // namespace zserver
