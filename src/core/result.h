#pragma once

#include "core/failure.h"
#include "core/unit.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

// Either a Failure (the left side) or a value of T (the right side).
template <typename T>
class Result {
public:
    using ValueType = T;

    // Empty until assigned; exists because QCoro::waitFor default-constructs its result.
    Result() = default;
    Result(T value) : m_state(std::move(value)) {}
    Result(FailurePtr failure) : m_state(std::move(failure)) {
        if (!std::get<FailurePtr>(m_state))
            throw std::invalid_argument("Result built from a null failure");
    }
    template <typename F>
        requires std::is_base_of_v<Failure, F>
    Result(std::shared_ptr<F> failure) : Result(FailurePtr(std::move(failure))) {}

    bool isFailure() const { return std::holds_alternative<FailurePtr>(m_state); }
    bool isValue() const { return std::holds_alternative<T>(m_state); }

    const FailurePtr& failure() const { return std::get<FailurePtr>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }

    // Takes the result apart: one branch for the failure, one for the value.
    template <typename OnFailure, typename OnValue>
    auto fold(OnFailure&& onFailure, OnValue&& onValue) const {
        if (isFailure())
            return std::forward<OnFailure>(onFailure)(failure());
        return std::forward<OnValue>(onValue)(value());
    }

    // A result of another type with the same failure, or the value mapped.
    template <typename Map>
    auto map(Map&& mapValue) const -> Result<std::invoke_result_t<Map, const T&>> {
        if (isFailure())
            return failure();
        return std::forward<Map>(mapValue)(value());
    }

    bool operator==(const Result& other) const {
        if (m_state.index() != other.m_state.index())
            return false;
        if (isFailure())
            return *failure() == *other.failure();
        return !isValue() || value() == other.value();
    }

private:
    std::variant<std::monostate, FailurePtr, T> m_state;
};

using VoidResult = Result<Unit>;
