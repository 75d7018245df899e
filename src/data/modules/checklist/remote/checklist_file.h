#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Where a downloaded checklist is written: "AUFTRAG-<job number>-<number>.pdf" in a folder of
// the program's own, the job number made safe as part of a file name ("null" when there is
// none) and the number derived from the time of the download.
class ChecklistFile {
public:
    static constexpr quint32 numberMask = 0x3FFFFFFF;
    // A new file is tried under this many numbers before the write gives up.
    static constexpr int maxAttempts = 64;

    // (t XOR (t >> 30)) AND 0x3FFFFFFF for t microseconds since the Unix epoch: at most 30 bits.
    static quint32 numberAt(qint64 microsSinceEpoch);
    static QString nameFor(const std::optional<QString>& jobNumber, quint32 number);

    // Creates a file that did not exist in `directory` (never opening one that does: a taken
    // number moves on to the next) and writes `bytes` into it; yields its path. Throws when no
    // file could be created or written, leaving no partial file behind.
    static QString writeNew(const QString& directory, const std::optional<QString>& jobNumber,
                            const QByteArray& bytes, qint64 microsSinceEpoch);
};
