#pragma once

#include "core/json.h"
#include "models/common/type_name.h"

#include <QByteArray>
#include <QHashFunctions>

#include <optional>

// The envelope of every remote call, built by the request engine from whatever happened on
// the wire. `count` takes no part in equality or hashing.
template <typename T>
class BaseResponse {
public:
    BaseResponse(std::optional<int> count = std::nullopt, std::optional<int> code = std::nullopt,
                 std::optional<int> httpCode = std::nullopt, std::optional<Json> errors = std::nullopt,
                 std::optional<T> data = std::nullopt)
        : m_count(count), m_code(code), m_httpCode(httpCode), m_errors(std::move(errors)),
          m_data(std::move(data)) {}

    std::optional<int> count() const { return m_count; }
    std::optional<int> code() const { return m_code; }
    std::optional<int> httpCode() const { return m_httpCode; }
    // Read-only: the stored map cannot be changed through the envelope.
    const std::optional<Json>& errors() const { return m_errors; }
    const std::optional<T>& data() const { return m_data; }
    // The request engine knows this outcome to be part of ordinary use (nobody signed in): the
    // failure made from it is logged quietly. Takes no part in equality.
    bool isExpectedFailure() const { return m_expectedFailure; }
    void setExpectedFailure(bool expected) { m_expectedFailure = expected; }

    bool operator==(const BaseResponse& other) const {
        return m_code == other.m_code && m_httpCode == other.m_httpCode && m_errors == other.m_errors &&
               m_data == other.m_data;
    }

    QString toString() const {
        return QStringLiteral("BaseResponse<%1>(count: %2, code: %3, httpCode: %4, errors: %5, data: %6)")
            .arg(TypeName<T>::get(), number(m_count), number(m_code), number(m_httpCode),
                 m_errors ? jsonText(*m_errors) : QStringLiteral("null"), dataText());
    }

private:
    static QString number(std::optional<int> value) {
        return value ? QString::number(*value) : QStringLiteral("null");
    }
    QString dataText() const {
        if (!m_data)
            return QStringLiteral("null");
        if constexpr (std::is_same_v<T, Json>)
            return jsonText(*m_data);
        else if constexpr (std::is_same_v<T, QByteArray>)
            return QStringLiteral("[%1 bytes]").arg(m_data->size());
        else
            return QStringLiteral("instance of %1").arg(TypeName<T>::get());
    }

    std::optional<int> m_count;
    std::optional<int> m_code;
    std::optional<int> m_httpCode;
    std::optional<Json> m_errors;
    std::optional<T> m_data;
    bool m_expectedFailure = false;
};

template <typename T>
size_t qHash(const BaseResponse<T>& response, size_t seed = 0) {
    return qHashMulti(seed, response.code().value_or(-1), response.httpCode().value_or(-1),
                      response.errors() ? std::hash<Json>{}(*response.errors()) : 0u);
}

using JsonResponse = BaseResponse<Json>;
using BytesResponse = BaseResponse<QByteArray>;
