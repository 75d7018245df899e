#include "core/stack_trace.h"

#include <QStringList>

#if __has_include(<execinfo.h>)
#include <execinfo.h>

#include <cstdlib>
#define ZELMO_HAVE_EXECINFO 1
#endif

StackTrace StackTrace::current() {
    StackTrace trace;
#ifdef ZELMO_HAVE_EXECINFO
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Frame 0 is this function; the caller is what matters.
    for (int i = 1; i < count; ++i)
        trace.m_frames.push_back(frames[i]);
#endif
    return trace;
}

QString StackTrace::toString() const {
    QStringList lines;
#ifdef ZELMO_HAVE_EXECINFO
    char** symbols = backtrace_symbols(m_frames.data(), static_cast<int>(m_frames.size()));
    for (size_t i = 0; i < m_frames.size(); ++i)
        lines << QStringLiteral("#%1 %2").arg(i).arg(symbols ? QString::fromLocal8Bit(symbols[i])
                                                               : QString::number(quintptr(m_frames[i]), 16));
    std::free(symbols);
#else
    for (size_t i = 0; i < m_frames.size(); ++i)
        lines << QStringLiteral("#%1 0x%2").arg(i).arg(quintptr(m_frames[i]), 0, 16);
#endif
    return lines.join(QLatin1Char('\n'));
}
