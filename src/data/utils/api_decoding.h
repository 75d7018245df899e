#pragma once

#include "core/json_reader.h"
#include "core/local_failure.h"
#include "core/result.h"
#include "data/utils/api_utils.h"

#include <QList>

// The steps every API data source repeats: send, check the envelope, decode the body, and turn
// whatever is thrown on the way into a LocalFailure.
namespace ApiDecoding {

// Runs `send` and, for a 2xx reply, `decode(data)`.
template <typename T, typename Send, typename Decode>
QCoro::Task<Result<T>> sendAndDecode(Send send, Decode decode) {
    return ApiUtils::guarded([send, decode]() -> QCoro::Task<Result<T>> {
        const auto response = co_await send();
        // Named before the co_await: g++ 12 destroys a lambda written inside one twice.
        const auto onSuccess = [&response, &decode]() -> T { return decode(response.data()); };
        co_return co_await ApiUtils::handleAPIResponse(response, onSuccess);
    });
}

// For requests whose reply body carries nothing the caller needs.
template <typename Send> QCoro::Task<VoidResult> sendOnly(Send send) {
    return sendAndDecode<Unit>(send, [](const std::optional<Json>&) { return Unit{}; });
}

// The reply's "data" list, every element read by Dto::fromJson in the server's order; one bad
// element fails the whole reply.
template <typename Dto> QList<Dto> dataList(const std::optional<Json>& data, const char* what) {
    const Json body = data.value_or(Json());
    const Json* list = JsonReader(body, what).find("data");
    if (!list || !list->is_array())
        throw DecodeError(std::string(what) + " has no \"data\" list");
    QList<Dto> items;
    items.reserve(qsizetype(list->size()));
    for (const Json& item : *list)
        items << Dto::fromJson(item);
    return items;
}

// Every transfer record of a successful list mapped with `map`; a mapping exception becomes a
// LocalFailure, a failure passes unchanged.
template <typename Entity, typename Dto>
Result<QList<Entity>> mapAll(const Result<QList<Dto>>& list, Entity (*map)(const Dto&)) {
    if (list.isFailure())
        return list.failure();
    try {
        QList<Entity> entities;
        entities.reserve(list.value().size());
        for (const Dto& dto : list.value())
            entities << map(dto);
        return entities;
    } catch (const std::exception& error) {
        return std::make_shared<LocalFailure>(error);
    }
}

} // namespace ApiDecoding
