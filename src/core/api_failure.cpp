#include "core/api_failure.h"

namespace {
QString optionalText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}
} // namespace

ApiFailure::ApiFailure(Json error, std::optional<int> errorCode, QString message, QString messageKey,
                       StackTrace stackTrace, FailureLevel level)
    : Failure(std::move(stackTrace)), m_error(std::move(error)), m_errorCode(errorCode),
      m_message(std::move(message)), m_messageKey(std::move(messageKey)) {
    const QString summary = QStringLiteral("status %1, key %2").arg(optionalText(m_errorCode), m_messageKey);
    writeDiagnosticRecord(QStringLiteral("Api Failure"), summary, jsonText(m_error), this->stackTrace(), level);
}

QString ApiFailure::toString() const {
    return QStringLiteral("ApiFailure(error: %1, errorCode: %2, message: %3, messageKey: %4, stackTrace: %5)")
        .arg(jsonText(m_error), optionalText(m_errorCode), m_message, m_messageKey, stackTrace().toString());
}

bool ApiFailure::equals(const Failure& other) const {
    const auto* that = dynamic_cast<const ApiFailure*>(&other);
    return that && m_error == that->m_error && m_errorCode == that->m_errorCode &&
           m_message == that->m_message && m_messageKey == that->m_messageKey &&
           stackTrace() == that->stackTrace();
}
