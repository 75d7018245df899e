// Writes the fuzzer's seed corpus: valid box files of each kind, each cut short at several
// points and with a flipped checksum or content byte in each frame.

#include "data/core/record_store/frame_codec.h"
#include "fuzz_registry.h"
#include "models/modules/session/session_hive_dto.h"
#include "models/modules/user/user_hive_dto.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

struct Seed {
    const char* name;
    std::vector<QByteArray> frames;
};

std::vector<Seed> validSeeds(const FrameCodec& codec) {
    const UserHiveDto bare{QStringLiteral("u1"), QStringLiteral("ann"), std::nullopt, std::nullopt,
                           std::nullopt};
    const UserHiveDto full{QStringLiteral("5f1c"), QStringLiteral("Željko"), QStringLiteral("z@example.org"),
                           QStringLiteral("SUPER_ADMIN"), QStringLiteral("pictures/5f1c.png")};
    const BoxKey session = QStringLiteral("session");
    return {
        {"session", {codec.encode(session, SessionHiveDto{QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.sig")})}},
        {"user_bare", {codec.encode(0u, bare)}},
        {"user_full", {codec.encode(41u, full)}},
        {"three_frames",
         {codec.encode(QStringLiteral("first"), QStringLiteral("one")), codec.encode(7u, full),
          codec.encodeDeletion(QStringLiteral("first"))}},
        {"replaced_session",
         {codec.encode(session, SessionHiveDto{QStringLiteral("old")}), codec.encodeDeletion(session),
          codec.encode(session, SessionHiveDto{QStringLiteral("new")}), codec.encode(session, std::any())}},
    };
}

bool writeSeed(const QDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    const FrameCodec codec(fuzzRegistry());
    int written = 0;
    bool ok = true;
    for (const Seed& seed : validSeeds(codec)) {
        QByteArray file;
        for (const QByteArray& frame : seed.frames)
            file += frame;
        const QString base = QString::fromLatin1(seed.name);
        ok &= writeSeed(dir, base, file);
        for (const qsizetype cut :
             {qsizetype(1), qsizetype(4), qsizetype(9), file.size() / 2, file.size() - 1}) {
            ok &= writeSeed(dir, base + QStringLiteral("_cut%1").arg(cut), file.left(cut));
            ++written;
        }
        qsizetype start = 0;
        for (std::size_t i = 0; i < seed.frames.size(); ++i) {
            const qsizetype end = start + seed.frames[i].size();
            QByteArray checksum = file;
            checksum[end - 1] = char(checksum[end - 1] ^ 0x01);
            QByteArray content = file;
            content[start + 6] = char(content[start + 6] ^ 0x40);
            ok &= writeSeed(dir, base + QStringLiteral("_crc%1").arg(i), checksum);
            ok &= writeSeed(dir, base + QStringLiteral("_flip%1").arg(i), content);
            written += 2;
            start = end;
        }
        ++written;
    }
    std::printf("%d seed files in %s\n", written, argv[1]);
    return ok ? 0 : 1;
}
