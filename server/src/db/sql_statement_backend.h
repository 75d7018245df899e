#pragma once

#include <cstdint>
#include <string>

namespace zserver {

// What one store does with a compiled statement; SqlStatement is the repositories' face of it.
// A backend outlives its holder: the connection keeps it by its SQL text to be used again.
class SqlStatementBackend {
public:
    virtual ~SqlStatementBackend() = default;

    virtual void bindInteger(int index, std::int64_t value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindText(int index, const std::string& value) = 0;
    virtual void bindNull(int index) = 0;

    // Runs the statement on the first call, then advances; false when there is no further row.
    virtual bool step() = 0;

    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;

    // Back to unbound and unrun before it is kept, so that a statement left half-read holds no
    // read transaction open while it waits.
    virtual void reset() = 0;
};

} // namespace zserver
