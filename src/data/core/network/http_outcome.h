#pragma once

#include "data/core/network/http_error.h"
#include "data/core/network/http_response.h"

#include <variant>

// What a request ends in: a reply (status 200-299) or an error.
using HttpOutcome = std::variant<HttpResponse, HttpError>;
