#include "core/failure.h"

#include "core/logging.h"

#include <QStringList>

namespace {
constexpr qsizetype kChunkLength = 800;

bool isLineBreak(QChar c) {
    // The characters a regular-expression dot does not match without the dot-all option.
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}
} // namespace

QStringList diagnosticChunks(const QString& text) {
    QStringList chunks;
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start < length) {
        if (isLineBreak(text.at(start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < length && end - start < kChunkLength && !isLineBreak(text.at(end)))
            ++end;
        chunks << text.mid(start, end - start);
        start = end;
    }
    return chunks;
}

void Failure::writeDiagnosticRecord(const QString& title, const QString& summary, const QString& errorText,
                                    const StackTrace& stackTrace, FailureLevel level) {
    if (level == FailureLevel::expected) {
        qCDebug(lcFailure).noquote() << title + QStringLiteral(" (expected): ") + summary;
        return;
    }
    qCWarning(lcFailure).noquote() << title + QStringLiteral(": ") + summary;
    if (!lcFailure().isDebugEnabled())
        return; // the record is long; nobody asked for it
    const QString tildes(30, u'~');
    qCDebug(lcFailure).noquote() << tildes + QStringLiteral("\n\n") + title + QStringLiteral("\n\n") + tildes;
    for (const QString& chunk : diagnosticChunks(errorText))
        qCDebug(lcFailure).noquote() << chunk;
    for (const QString& chunk : diagnosticChunks(stackTrace.toString()))
        qCDebug(lcFailure).noquote() << chunk;
}
