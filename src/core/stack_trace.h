#pragma once

#include <QString>

#include <vector>

// The call stack at the point a failure was made. Frames are kept as addresses and only
// turned into text when a log record or a text form asks for it.
class StackTrace {
public:
    StackTrace() = default;
    static StackTrace current();

    QString toString() const;
    bool isEmpty() const { return m_frames.empty(); }
    bool operator==(const StackTrace& other) const = default;

private:
    std::vector<void*> m_frames;
};
