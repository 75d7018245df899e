// Writes the seed corpus of every decoder target: <folder>/<target>/<seed name>.

#include "decoder_target.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    int written = 0;
    for (const DecoderTarget& target : decoderTargets()) {
        const QString folder = root.filePath(QString::fromLatin1(target.name));
        ok &= QDir().mkpath(folder);
        for (const SeedInput& seed : target.seeds()) {
            QFile file(QDir(folder).filePath(seed.name));
            ok &= file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(seed.bytes) == seed.bytes.size();
            ++written;
        }
    }
    std::printf("%d seed files for %zu targets in %s\n", written, decoderTargets().size(), argv[1]);
    return ok ? 0 : 1;
}
