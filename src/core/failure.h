#pragma once

#include "core/stack_trace.h"

#include <QString>

#include <memory>

// Whether a failure is an ordinary outcome that the code creating it knows to be part of normal
// use (nobody signed in yet, say) or a fault someone may have to look into.
enum class FailureLevel { unexpected, expected };

// What a repository returns instead of throwing. Exactly two kinds exist: ApiFailure and
// LocalFailure. Constructing either writes to the log: an unexpected failure one warning line
// (its kind and summary) and its full diagnostic record at debug level; an expected one a single
// debug line, without the stack trace.
class Failure {
public:
    virtual ~Failure() = default;

    virtual QString toString() const = 0;
    const StackTrace& stackTrace() const { return m_stackTrace; }

    bool operator==(const Failure& other) const { return equals(other); }

protected:
    explicit Failure(StackTrace stackTrace) : m_stackTrace(std::move(stackTrace)) {}
    virtual bool equals(const Failure& other) const = 0;

    // The warning line (or, for an expected failure, the debug line) "<title>: <summary>"; then,
    // for an unexpected failure, the full record at debug level: the banner, then the error text
    // and the stack trace, each cut into entries of at most 800 characters; a line break ends an
    // entry and empty lines give none.
    static void writeDiagnosticRecord(const QString& title, const QString& summary, const QString& errorText,
                                      const StackTrace& stackTrace, FailureLevel level);

private:
    StackTrace m_stackTrace;
};

using FailurePtr = std::shared_ptr<const Failure>;

// The log entries of one text: every run of 1..800 characters that holds no line break.
QStringList diagnosticChunks(const QString& text);
