#include "data/core/record_store/frame_codec.h"
#include "data/core/record_store/hive_boxes.h"
#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/core/record_store/user_hive_dto_adapter.h"
#include "data/core/record_store/value_codec.h"
#include "data/modules/auth/local/auth_local_data_source.h"
#include "data/modules/user/local/user_local_data_source.h"
#include "support/await_task.h"
#include "support/temp_record_store.h"

#include <QTest>

using test_support::awaitTask;
using test_support::TempRecordStore;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// CRC-32 exactly as the file format defines it, one bit at a time: the IEEE polynomial
// reflected, start value all ones, result inverted. Independent of zlib on purpose.
uint32_t referenceCrc32(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t trailingCrc(const QByteArray& frame) {
    const auto* b = reinterpret_cast<const uint8_t*>(frame.constData() + frame.size() - 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

TypeRegistry appRegistry() {
    TypeRegistry registry;
    registry.registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
    registry.registerAdapter(std::make_shared<UserHiveDtoAdapter>());
    return registry;
}

// A format under any id, to probe the registration rules.
class ProbeAdapter final : public RecordAdapter<int> {
public:
    explicit ProbeAdapter(int id) : m_id(id) {}
    int typeId() const override { return m_id; }

protected:
    RecordFields write(const int&) const override { return {}; }
    int read(const RecordFields&) const override { return 0; }

private:
    int m_id;
};

// Golden frames, laid out by hand:
//   length (4, LE) | key | value | CRC-32 of everything before it (4, LE)
// Session under text key "session": 01 07 "session"; value 20 (type id 0 + 32), 01 field,
// field 00, text 04 + length 03000000 + "abc". 4 + 9 + 11 + 4 = 28 = 0x1c bytes.
const char* const goldenSession = "1c000000 01 07 73657373696f6e 20 01 00 04 03000000 616263 2d4a20d1";
// User under integer key 0: 00 00000000; value 21 (type id 1 + 32), 05 fields: 00 text "u1",
// 01 text "ann", then 02, 03 and 04 each absent (type byte 00). 4 + 5 + 25 + 4 = 38 = 0x26.
const char* const goldenUser =
    "26000000 00 00000000 21 05 00 04 02000000 7531 01 04 03000000 616e6e 02 00 03 00 04 00 881be528";

} // namespace

class TestRecordFormat : public QObject {
    Q_OBJECT

private slots:
    void crcFollowsTheDefinition_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("check string") << QByteArray("123456789");
        QTest::newRow("all byte values") << [] {
            QByteArray all;
            for (int i = 0; i < 256; ++i)
                all.append(char(i));
            return all;
        }();
    }
    void crcFollowsTheDefinition() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(FrameCodec::crc32(bytes.constData(), bytes.size()), referenceCrc32(bytes));
    }

    void goldenFramesCarryTheirChecksum_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("session") << hex(goldenSession);
        QTest::newRow("user") << hex(goldenUser);
    }
    void goldenFramesCarryTheirChecksum() {
        QFETCH(QByteArray, frame);
        QCOMPARE(trailingCrc(frame), referenceCrc32(frame.left(frame.size() - 4)));
    }

    void sessionRecordIsWrittenAsSpecified() {
        TempRecordStore store;
        AuthLocalDataSource source;
        awaitTask(source.saveSession(SessionHiveDto{QStringLiteral("abc")}));
        QCOMPARE(store.boxBytes(QStringLiteral("session")).toHex(' '), hex(goldenSession).toHex(' '));

        HiveBoxes::close();
        HiveBoxes::init(store.folder());
        QCOMPARE(awaitTask(source.getSession()), SessionHiveDto{QStringLiteral("abc")});
    }

    void userRecordWithAbsentFieldsIsWrittenAsSpecified() {
        TempRecordStore store;
        UserLocalDataSource source;
        const UserHiveDto user{QStringLiteral("u1"), QStringLiteral("ann"), std::nullopt, std::nullopt,
                               std::nullopt};
        awaitTask(source.saveUser(user));
        QCOMPARE(store.boxBytes(QStringLiteral("user")).toHex(' '), hex(goldenUser).toHex(' '));

        HiveBoxes::close();
        HiveBoxes::init(store.folder());
        QCOMPARE(awaitTask(source.lastUser()), user);
    }

    // Values as stored, read, then written again: what the reader keeps shows in the
    // canonical form it writes back.
    void readingValues_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("canonical");
        QTest::addColumn<QString>("error");

        const QByteArray user = hex("21 05 00 04 01000000 69 01 04 01000000 6e 02 00 03 00 04 00");
        QTest::newRow("user with absent fields") << user << user << QString();
        QTest::newRow("full user")
            << hex("21 05 00 040100000069 01 04010000006e 02 040100000065 03 0405000000"
                   "41444d494e 04 040100000070")
            << hex("21 05 00 040100000069 01 04010000006e 02 040100000065 03 0405000000"
                   "41444d494e 04 040100000070")
            << QString();
        QTest::newRow("role that is no UserRole stays text")
            << hex("21 03 00 040100000069 01 04010000006e 03 04050000004f574e4552")
            << hex("21 05 00 040100000069 01 04010000006e 02 00 03 04050000004f574e4552 04 00") << QString();
        QTest::newRow("fields in any order, missing optionals")
            << hex("21 02 01 04010000006e 00 040100000069") << user << QString();
        QTest::newRow("later duplicate replaces earlier")
            << hex("20 02 00 040100000061 00 040100000062") << hex("20 01 00 040100000062") << QString();
        QTest::newRow("unknown field number is kept, not used")
            << hex("20 02 07 0402000000 7a7a 00 040100000061") << hex("20 01 00 040100000061") << QString();
        QTest::newRow("absent value") << hex("00") << hex("00") << QString();
        QTest::newRow("text") << hex("04 02000000 6869") << hex("04 02000000 6869") << QString();

        QTest::newRow("session without token")
            << hex("20 00") << QByteArray()
            << QStringLiteral("SessionHiveDto: field 0 is required but missing.");
        QTest::newRow("session with absent token")
            << hex("20 01 00 00") << QByteArray()
            << QStringLiteral("SessionHiveDto: field 0 is required but missing.");
        QTest::newRow("user without username")
            << hex("21 01 00 040100000069") << QByteArray()
            << QStringLiteral("UserHiveDto: field 1 is required but missing.");
        QTest::newRow("optional field of another type")
            << hex("21 03 00 040100000069 01 04010000006e 02 20 01 00 040100000061") << QByteArray()
            << QStringLiteral("UserHiveDto: field 2 is not a text.");
        QTest::newRow("unknown type id")
            << hex("28 00") << QByteArray() << QStringLiteral("No record format for type id 8.");
        QTest::newRow("unsupported type byte")
            << hex("01 00") << QByteArray() << QStringLiteral("Unsupported value type 1.");
        QTest::newRow("text longer than the bytes")
            << hex("04 ffffffff 61") << QByteArray() << QStringLiteral("Not enough bytes available.");
        QByteArray nested;
        for (int i = 0; i < 40; ++i)
            nested += hex("20 01 05");
        QTest::newRow("records nested without end")
            << nested << QByteArray() << QStringLiteral("Records are nested too deeply.");
    }
    void readingValues() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, canonical);
        QFETCH(QString, error);
        const TypeRegistry registry = appRegistry();
        const ValueCodec codec(registry);
        BinaryReader reader(stored);
        if (!error.isEmpty()) {
            try {
                codec.read(reader);
                QFAIL("reading succeeded");
            } catch (const RecordStoreError& thrown) {
                QCOMPARE(QString::fromUtf8(thrown.what()), error);
            }
            return;
        }
        const std::any value = codec.read(reader);
        QCOMPARE(reader.available(), 0);
        BinaryWriter writer;
        codec.write(writer, value);
        QCOMPARE(writer.bytes().toHex(' '), canonical.toHex(' '));
    }

    // Every proper prefix of a record runs out of bytes somewhere, and says so.
    void cutRecordRunsOutOfBytes() {
        const TypeRegistry registry = appRegistry();
        const QByteArray record = hex("21 05 00 040100000069 01 04010000006e 02 00 03 00 04 00");
        for (qsizetype length = 0; length < record.size(); ++length) {
            BinaryReader reader(record.constData(), length);
            try {
                ValueCodec(registry).read(reader);
                QFAIL(qPrintable(QStringLiteral("%1 bytes were enough").arg(length)));
            } catch (const RecordStoreError& thrown) {
                QCOMPARE(QString::fromUtf8(thrown.what()), QStringLiteral("Not enough bytes available."));
            }
        }
    }

    void registeringFormats_data() {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("session id taken") << 0 << false;
        QTest::newRow("user id taken") << 1 << false;
        QTest::newRow("free id") << 2 << true;
        QTest::newRow("highest id") << 223 << true;
        QTest::newRow("above range") << 224 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void registeringFormats() {
        QFETCH(int, typeId);
        QFETCH(bool, accepted);
        TempRecordStore store;
        QVERIFY(HiveBoxes::store().isAdapterRegistered(0));
        QVERIFY(HiveBoxes::store().isAdapterRegistered(1));
        if (accepted) {
            HiveBoxes::store().registerAdapter(std::make_shared<ProbeAdapter>(typeId));
            QVERIFY(HiveBoxes::store().isAdapterRegistered(typeId));
        } else {
            QVERIFY_THROWS_EXCEPTION(
                RecordStoreError, HiveBoxes::store().registerAdapter(std::make_shared<ProbeAdapter>(typeId)));
        }
    }

    void initAdaptersTwiceIsAnError() {
        TempRecordStore store;
        QVERIFY_THROWS_EXCEPTION(RecordStoreError, HiveBoxes::initAdapters());
    }

    void boxNames() {
        QCOMPARE(HiveBoxes::getBoxNameByType<SessionHiveDto>(), QStringLiteral("session"));
        QCOMPARE(HiveBoxes::getBoxNameByType<UserHiveDto>(), QStringLiteral("user"));
        try {
            HiveBoxes::getBoxNameByType<QString>();
            QFAIL("a type without a box got a name");
        } catch (const RecordStoreError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("need to define boxname"));
        }
    }

    void useBoxOfAnUnnamedTypeFails() {
        TempRecordStore store;
        bool ran = false;
        auto task = HiveBoxes::useBox<QString>([&ran](Box&) -> QCoro::Task<int> {
            ran = true;
            co_return 1;
        });
        try {
            awaitTask(std::move(task));
            QFAIL("useBox ran for a type without a box");
        } catch (const RecordStoreError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("need to define boxname"));
        }
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestRecordFormat)
#include "tst_record_format.moc"
