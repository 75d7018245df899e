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
    virtual void serve(std::shared_ptr<HttpRequest> request, Done done) = 0;
};

} // namespace zserver
