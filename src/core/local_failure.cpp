#include "core/local_failure.h"

LocalFailure::LocalFailure(QString error, StackTrace stackTrace)
    : Failure(std::move(stackTrace)), m_error(std::move(error)) {
    writeDiagnosticRecord(QStringLiteral("Local Failure"), m_error, this->stackTrace());
}

LocalFailure::LocalFailure(const std::exception& error, StackTrace stackTrace)
    : LocalFailure(QString::fromUtf8(error.what()), std::move(stackTrace)) {}

QString LocalFailure::toString() const {
    return QStringLiteral("LocalFailure(error: %1, stackTrace: %2)").arg(m_error, stackTrace().toString());
}

bool LocalFailure::equals(const Failure& other) const {
    const auto* that = dynamic_cast<const LocalFailure*>(&other);
    return that && m_error == that->m_error && stackTrace() == that->stackTrace();
}
