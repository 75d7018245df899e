#pragma once

#include "core/failure.h"
#include "core/json.h"

#include <optional>

// A failed server call. `error` is the envelope's data (null when absent), `errorCode`
// its HTTP status, `messageKey` the translation key a screen shows.
class ApiFailure final : public Failure {
public:
    ApiFailure(Json error, std::optional<int> errorCode, QString message, QString messageKey,
               StackTrace stackTrace = StackTrace::current(), FailureLevel level = FailureLevel::unexpected);

    const Json& error() const { return m_error; }
    std::optional<int> errorCode() const { return m_errorCode; }
    const QString& message() const { return m_message; }
    const QString& messageKey() const { return m_messageKey; }

    QString toString() const override;

protected:
    bool equals(const Failure& other) const override;

private:
    Json m_error;
    std::optional<int> m_errorCode;
    QString m_message;
    QString m_messageKey;
};
