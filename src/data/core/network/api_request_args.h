#pragma once

#include "core/json.h"
#include "core/reply_cap.h"
#include "core/transfer_control.h"
#include "data/core/network/form_data.h"
#include "models/common/infinite_pagination_params.h"

#include <memory>
#include <optional>

// The optional, named arguments of ApiService::getApiResponse.
struct ApiRequestArgs {
    // Query parameters of a GET; the JSON body of every other method.
    std::optional<Json> params = std::nullopt;
    // The body of a POST, in place of `params`.
    std::shared_ptr<const FormData> formData = nullptr;
    // Adds "limit" and "page" to `params`.
    std::optional<InfinitePaginationParams> infinitePaginationParams = std::nullopt;
    // Progress of the request and a way to stop it (see RequestOptions::transfer).
    std::shared_ptr<TransferControl> transfer = nullptr;
    // The size and total time this reply may take, on top of the client's limits.
    std::optional<ReplyCap> cap = std::nullopt;
    // A successful byte reply is written into this file as it arrives (created or emptied
    // first) instead of being held in memory; the reply's data is then empty.
    QString bodyFile = {};
};
