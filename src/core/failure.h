#pragma once

#include "core/stack_trace.h"

#include <QString>

#include <memory>

// What a repository returns instead of throwing. Exactly two kinds exist: ApiFailure and
// LocalFailure. Constructing either writes a diagnostic record to the log.
class Failure {
public:
    virtual ~Failure() = default;

    virtual QString toString() const = 0;
    const StackTrace& stackTrace() const { return m_stackTrace; }

    bool operator==(const Failure& other) const { return equals(other); }

protected:
    explicit Failure(StackTrace stackTrace) : m_stackTrace(std::move(stackTrace)) {}
    virtual bool equals(const Failure& other) const = 0;

    // The banner, then the error text and the stack trace, each cut into entries of at
    // most 800 characters; a line break ends an entry and empty lines give none.
    static void writeDiagnosticRecord(const QString& title, const QString& errorText,
                                      const StackTrace& stackTrace);

private:
    StackTrace m_stackTrace;
};

using FailurePtr = std::shared_ptr<const Failure>;

// The log entries of one text: every run of 1..800 characters that holds no line break.
QStringList diagnosticChunks(const QString& text);
