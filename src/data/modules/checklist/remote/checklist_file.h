#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class StreamedPdf;

// Where a downloaded checklist is written: "AUFTRAG-<job number>-<number>.pdf", the job number
// made safe as part of a file name ("null" when there is none) and the number derived from the
// time of the download; " (2)", " (3)" ... before ".pdf" only when that name is taken.
class ChecklistFile {
public:
    static constexpr quint32 numberMask = 0x3FFFFFFF;
    // A new file is tried under this many names before the write gives up.
    static constexpr int maxAttempts = 64;

    // (t XOR (t >> 30)) AND 0x3FFFFFFF for t microseconds since the Unix epoch: at most 30 bits.
    static quint32 numberAt(qint64 microsSinceEpoch);
    // `copy` 1 is the plain name, 2 and on the numbered ones.
    static QString nameFor(const std::optional<QString>& jobNumber, quint32 number, int copy = 1);

    // Moves the finished download into `directory` under the first of its names that is free,
    // never replacing or following what is there (a file, a link planted under the name); yields
    // its path. Throws when no name could be taken; the work file then stays with its owner.
    static QString placeNew(const QString& directory, const std::optional<QString>& jobNumber, StreamedPdf& work,
                            qint64 microsSinceEpoch);
};
