#pragma once

#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/result.h"
#include "models/common/base_response.h"

#include <QCoroTask>

#include <concepts>
#include <memory>
#include <type_traits>

// Turns a reply envelope into a failure or into the decoded value.
class ApiUtils {
    // The value type of a decoding step that returns T or QCoro::Task<T>.
    template <typename R>
    struct ValueOf {
        using type = R;
        static constexpr bool isTask = false;
    };
    template <typename R>
    struct ValueOf<QCoro::Task<R>> {
        using type = R;
        static constexpr bool isTask = true;
    };

public:
    // The failure an unsuccessful envelope stands for: the server's message and the
    // translation key ("apiError_" + details.error, else the top-level message).
    template <typename D>
    static std::shared_ptr<ApiFailure> failureOf(const BaseResponse<D>& response) {
        Json error;
        if constexpr (std::is_same_v<D, Json>) {
            if (response.data())
                error = *response.data();
        } else if constexpr (std::is_same_v<D, QByteArray>) {
            if (response.data())
                error = Json::binary(std::vector<std::uint8_t>(response.data()->begin(), response.data()->end()));
        }
        const Json errors = response.errors().value_or(Json::object());
        return std::make_shared<ApiFailure>(std::move(error), response.httpCode(), messageOf(errors),
                                            messageKeyOf(errors), StackTrace::current(),
                                            response.isExpectedFailure() ? FailureLevel::expected
                                                                         : FailureLevel::unexpected);
    }

    static bool isSuccess(std::optional<int> httpCode) { return httpCode && *httpCode >= 200 && *httpCode <= 299; }

    // Runs `onSuccess` (plain or a task) for a 2xx envelope; otherwise builds the ApiFailure.
    // Exceptions of `onSuccess` are left to the caller, whose catch makes a LocalFailure.
    template <typename D, typename OnSuccess>
    static auto handleAPIResponse(BaseResponse<D> response, OnSuccess onSuccess)
        -> QCoro::Task<Result<typename ValueOf<std::invoke_result_t<OnSuccess>>::type>> {
        using T = typename ValueOf<std::invoke_result_t<OnSuccess>>::type;
        if (!isSuccess(response.httpCode()))
            co_return Result<T>(failureOf(response));
        if constexpr (ValueOf<std::invoke_result_t<OnSuccess>>::isTask)
            co_return Result<T>(co_await onSuccess());
        else
            co_return Result<T>(onSuccess());
    }

    // Runs an API data source operation and turns any exception raised while sending or
    // decoding into a LocalFailure. `operation` returns a QCoro::Task<Result<T>>.
    template <typename Operation>
    static auto guarded(Operation operation) -> std::invoke_result_t<Operation> {
        using R = typename ValueOf<std::invoke_result_t<Operation>>::type;
        try {
            co_return co_await operation();
        } catch (const std::exception& error) {
            co_return R(std::make_shared<LocalFailure>(error));
        }
    }

    static QString messageOf(const Json& errors);
    static QString messageKeyOf(const Json& errors);
};
