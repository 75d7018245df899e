#include "core/local_failure.h"

namespace {
constexpr qsizetype kSummaryLength = 120;
} // namespace

LocalFailure::LocalFailure(QString error, StackTrace stackTrace, FailureLevel level)
    : Failure(std::move(stackTrace)), m_error(std::move(error)) {
    // The first line, short: the warning stays one line; the whole text is in the record.
    QString summary = m_error.section(u'\n', 0, 0).left(kSummaryLength);
    if (summary.size() < m_error.size())
        summary += QStringLiteral(" …");
    writeDiagnosticRecord(QStringLiteral("Local Failure"), summary, m_error, this->stackTrace(), level);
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
