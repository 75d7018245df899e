#pragma once

#include "core/failure.h"

#include <exception>

// An exception caught on the client's side: while sending, decoding or mapping.
class LocalFailure final : public Failure {
public:
    LocalFailure(QString error, StackTrace stackTrace = StackTrace::current(),
                 FailureLevel level = FailureLevel::unexpected);
    LocalFailure(const std::exception& error, StackTrace stackTrace = StackTrace::current());

    const QString& error() const { return m_error; }
    QString toString() const override;

protected:
    bool equals(const Failure& other) const override;

private:
    QString m_error;
};
