#include "data/core/record_store/binary_writer.h"
#include "data/core/record_store/hive_boxes.h"
#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "support/await_task.h"
#include "support/gate.h"
#include "support/temp_record_store.h"

#include <QLoggingCategory>
#include <QTest>

using test_support::awaitTask;
using test_support::TempRecordStore;

namespace {

const QString session = QStringLiteral("session");
const QString user = QStringLiteral("user");

struct ThreeFrames {
    QByteArray bytes;
    std::vector<qsizetype> ends; // byte offset where each frame ends
};

// Three frames of different kinds and sizes: a text key, an integer key, a deletion.
ThreeFrames writeThreeFrames() {
    auto box = HiveBoxes::userBox();
    ThreeFrames frames;
    box->put(QStringLiteral("first"), QStringLiteral("one"));
    frames.ends.push_back(QFileInfo(box->path()).size());
    box->put(7u, UserHiveDto{QStringLiteral("u"), QStringLiteral("name"), std::nullopt,
                             QStringLiteral("ADMIN"), std::nullopt});
    frames.ends.push_back(QFileInfo(box->path()).size());
    box->remove(QStringLiteral("first"));
    frames.ends.push_back(QFileInfo(box->path()).size());
    QFile file(box->path());
    if (file.open(QIODevice::ReadOnly))
        frames.bytes = file.readAll();
    return frames;
}

// The keys a box holds after replaying the first `count` of those frames.
std::vector<BoxKey> keysAfter(qsizetype count) {
    switch (count) {
    case 0:
        return {};
    case 1:
        return {QStringLiteral("first")};
    case 2:
        return {7u, QStringLiteral("first")};
    default:
        return {7u};
    }
}

void reopenAll(const TempRecordStore& store) {
    HiveBoxes::close();
    HiveBoxes::init(store.folder());
}

} // namespace

class TestBoxFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Every cut below is reported once; hundreds of such lines would bury the results.
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.store.warning=false"));
    }

    // A crash can cut the file anywhere: reopening keeps exactly the frames that end at or
    // before the cut, cuts the rest off, and the next write lands on a clean boundary.
    void cutAtEveryOffset() {
        TempRecordStore store;
        const ThreeFrames frames = writeThreeFrames();
        QCOMPARE(qsizetype(frames.ends.back()), frames.bytes.size());

        for (qsizetype cut = 0; cut <= frames.bytes.size(); ++cut) {
            HiveBoxes::close();
            store.writeBoxBytes(user, frames.bytes.left(cut));
            HiveBoxes::init(store.folder());
            const qsizetype kept = std::count_if(frames.ends.begin(), frames.ends.end(),
                                                 [cut](qsizetype end) { return end <= cut; });
            const qsizetype keptBytes = kept ? frames.ends[kept - 1] : 0;

            auto box = HiveBoxes::userBox();
            QVERIFY2(box->keys() == keysAfter(kept), qPrintable(QStringLiteral("cut at %1").arg(cut)));
            QCOMPARE(QFileInfo(box->path()).size(), keptBytes);

            box->put(QStringLiteral("after"), QStringLiteral("crash"));
            box.reset();
            reopenAll(store);
            box = HiveBoxes::userBox();
            QCOMPARE(box->get<QString>(QStringLiteral("after")), QStringLiteral("crash"));
            QCOMPARE(box->length(), qsizetype(keysAfter(kept).size()) + 1);
        }
    }

    void damagedFrame_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("inChecksum");
        for (int frame = 0; frame < 3; ++frame) {
            QTest::addRow("checksum of frame %d", frame) << frame << true;
            QTest::addRow("content of frame %d", frame) << frame << false;
        }
    }
    // A frame whose checksum does not match keeps the frames before it, and only those.
    void damagedFrame() {
        QFETCH(int, frame);
        QFETCH(bool, inChecksum);
        TempRecordStore store;
        const ThreeFrames frames = writeThreeFrames();
        HiveBoxes::close();

        QByteArray damaged = frames.bytes;
        const qsizetype start = frame ? frames.ends[frame - 1] : 0;
        const qsizetype at = inChecksum ? frames.ends[frame] - 2 : start + 5;
        damaged[at] = char(damaged[at] ^ 0x10);
        store.writeBoxBytes(user, damaged);

        HiveBoxes::init(store.folder());
        auto box = HiveBoxes::userBox();
        QVERIFY(box->keys() == keysAfter(frame));
        QCOMPARE(QFileInfo(box->path()).size(), start);
    }

    // Each save clears first: the file then holds the one new frame; clearing empties it.
    void clearingEmptiesTheFile() {
        TempRecordStore store;
        AuthLocalDataSource source;
        for (const char* token : {"first", "second", "third"})
            awaitTask(source.saveSession(SessionHiveDto{QString::fromLatin1(token)}));

        TypeRegistry registry;
        registry.registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
        const QByteArray bytes = store.boxBytes(session);
        const auto decoded = FrameCodec(registry).decode(bytes);
        QCOMPARE(decoded.frames.size(), size_t(1));
        QCOMPARE(decoded.validLength, bytes.size());
        QCOMPARE(awaitTask(source.getSession()), SessionHiveDto{QStringLiteral("third")});

        awaitTask(source.deleteSession());
        QCOMPARE(QFileInfo(store.boxPath(session)).size(), 0);
        QCOMPARE(awaitTask(source.getSession()), std::nullopt);
    }

    void freshInstallationHasNothing() {
        TempRecordStore store;
        QCOMPARE(awaitTask(AuthLocalDataSource().getSession()), std::nullopt);
        QVERIFY(HiveBoxes::userBox()->isEmpty());
        QVERIFY(!QFile::exists(store.boxPath(QStringLiteral("missing"))));
    }

    // The token must not be readable by other accounts: box and lock files are the
    // owner's alone, also when an older file was more open.
    void filesAreTheOwnersOnly() {
#ifndef Q_OS_UNIX
        QSKIP("Windows keeps the files private through the documents folder's access list");
#endif
        TempRecordStore store;
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const auto otherBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QFile older(store.boxPath(user));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();
        QVERIFY(older.setPermissions(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        auto checkPrivate = [&](const QString& path) {
            const auto permissions = QFile::permissions(path);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QVERIFY2((permissions & ownerOnly) == ownerOnly, qPrintable(path));
            QVERIFY2(!(permissions & otherBits), qPrintable(path));
        };

        HiveBoxes::userBox()->add(QStringLiteral("x"));
        checkPrivate(store.boxPath(user));
        checkPrivate(store.lockPath(user));

        bool checked = false;
        awaitTask(HiveBoxes::useBox<SessionHiveDto>([&](Box& box) -> QCoro::Task<> {
            box.clearThenPut(session, SessionHiveDto{QStringLiteral("secret")});
            checkPrivate(store.boxPath(session));
            checkPrivate(store.lockPath(session));
            checked = true;
            co_return;
        }));
        QVERIFY(checked);
        checkPrivate(store.boxPath(session));
        checkPrivate(store.lockPath(session));
        // The session box is closed between operations, and so gives its lock back.
        RecordStore other;
        other.setFolder(store.folder());
        QVERIFY(other.openBox(session));
    }

    // Overlapping session operations share the open box; it closes after the last one.
    void overlappingOperationsKeepTheBoxOpen() {
        TempRecordStore store;
        AuthLocalDataSource source;
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("before")}));
        QVERIFY(!HiveBoxes::store().isBoxOpen(session));

        Gate gate;
        gate.shut();
        bool entered = false;
        std::optional<SessionHiveDto> seenBySlowOne;
        auto slow = HiveBoxes::useBox<SessionHiveDto>([&](Box& box) -> QCoro::Task<> {
            entered = true;
            co_await gate.pass();
            seenBySlowOne = box.get<SessionHiveDto>(session);
        });
        QVERIFY(entered);
        QVERIFY(!slow.isReady());
        QVERIFY(HiveBoxes::store().isBoxOpen(session));

        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("during")}));
        QCOMPARE(awaitTask(source.getSession()), SessionHiveDto{QStringLiteral("during")});
        QVERIFY(HiveBoxes::store().isBoxOpen(session));

        gate.open();
        awaitTask(std::move(slow));
        QCOMPARE(seenBySlowOne, SessionHiveDto{QStringLiteral("during")});
        QVERIFY(!HiveBoxes::store().isBoxOpen(session));
    }

    // A second program cannot open a box that this one holds.
    void heldBoxIsLockedAgainstOthers() {
        TempRecordStore store;
        auto held = HiveBoxes::userBox();
        RecordStore other;
        other.setFolder(store.folder());
        QVERIFY_THROWS_EXCEPTION(RecordStoreError, other.openBox(user));
        QVERIFY(other.openBox(session));
    }

    // A frame that is intact but holds a record without its required field fails the read
    // that meets it, not the box; the next save replaces it.
    void unreadableRecordFailsOnlyItsRead() {
        TempRecordStore store;
        // Key "session", then a session record with no fields.
        const QByteArray body = QByteArray::fromHex("0107") + "session" + QByteArray::fromHex("2000");
        BinaryWriter rebuilt;
        // Length and checksum are right, so only the record itself is wrong.
        rebuilt.writeUint32(uint32_t(body.size() + 8));
        rebuilt.writeBytes(body);
        rebuilt.writeUint32(FrameCodec::crc32(rebuilt.bytes().constData(), rebuilt.size()));
        store.writeBoxBytes(session, rebuilt.bytes());

        AuthLocalDataSource source;
        QVERIFY_THROWS_EXCEPTION(RecordStoreError, awaitTask(source.getSession()));
        QCOMPARE(store.boxBytes(session), rebuilt.bytes());
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("fresh")}));
        QCOMPARE(awaitTask(source.getSession()), SessionHiveDto{QStringLiteral("fresh")});
    }
};

QTEST_GUILESS_MAIN(TestBoxFile)
#include "tst_box_file.moc"
