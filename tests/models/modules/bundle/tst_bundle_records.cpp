#include "core/decode_error.h"
#include "models/modules/bundle/bundle_mapper.h"
#include "models/modules/bundle/bundle_model.h"
#include "models/modules/bundle/picture_mapper.h"
#include "support/json_compare.h"

#include <QSet>
#include <QTest>

namespace {
Json bundleJson() {
    return Json{{"id", "b1"},
                {"name", "Hall 3"},
                {"count", 2},
                {"hasBroken", nullptr},
                {"is_trashed_images", nullptr},
                {"updated_at", "2024-03-05T10:00:00.000Z"},
                {"is_solved", nullptr},
                {"images", {"http://s/p/1/a.jpg", "http://s/p/2/b.jpg"}}};
}

Json pictureJson() {
    return Json{{"imageUrl", "http://s/p/1/a.jpg"}, {"name", "a.jpg"},      {"type", "reports"},
                {"username", "ivo"},                {"broke", true},         {"is_trashed", false},
                {"created_at", "2024-03-05T10:00:00Z"}, {"is_solved", false}};
}

Json withMember(Json json, const char* key, Json value) {
    json[key] = std::move(value);
    return json;
}

Json without(Json json, const char* key) {
    json.erase(key);
    return json;
}
} // namespace

class TestBundleRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bundleFlagsCountFromOne_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value"); // JSON text; empty: the key is missing
        QTest::addColumn<bool>("expected");
        for (const char* key : {"hasBroken", "is_trashed_images", "is_solved"}) {
            const QByteArray k(key);
            QTest::addRow("%s 3", key) << k << QByteArray("3") << true;
            QTest::addRow("%s 1", key) << k << QByteArray("1") << true;
            QTest::addRow("%s 0", key) << k << QByteArray("0") << false;
            QTest::addRow("%s -2", key) << k << QByteArray("-2") << false;
            QTest::addRow("%s null", key) << k << QByteArray("null") << false;
            QTest::addRow("%s missing", key) << k << QByteArray() << false;
        }
    }
    void bundleFlagsCountFromOne() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        const Json json = value.isEmpty() ? without(bundleJson(), key.constData())
                                          : withMember(bundleJson(), key.constData(), Json::parse(value.toStdString()));
        const BundleEntity bundle = BundleMapper::mapApiToEntity(BundleApiDto::fromJson(json));
        const bool actual = key == "hasBroken" ? bundle.hasBroken
                            : key == "is_solved" ? bundle.isSolved
                                                 : bundle.hasTrashed;
        QCOMPARE(actual, expected);
        // The other two flags stay false: the keys are not mixed up.
        QCOMPARE(int(bundle.hasBroken) + int(bundle.isSolved) + int(bundle.hasTrashed), int(expected));
    }

    void bundleDecodingNeedsItsShape_data() {
        QTest::addColumn<QByteArray>("json");
        const auto row = [](const char* name, const Json& json) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump());
        };
        row("no id", without(bundleJson(), "id"));
        row("numeric id", withMember(bundleJson(), "id", 7));
        row("no name", without(bundleJson(), "name"));
        row("no count", without(bundleJson(), "count"));
        row("count as text", withMember(bundleJson(), "count", "2"));
        row("flag as boolean", withMember(bundleJson(), "hasBroken", true));
        row("no updated_at", without(bundleJson(), "updated_at"));
        row("updated_at null", withMember(bundleJson(), "updated_at", nullptr));
        row("updated_at not a time", withMember(bundleJson(), "updated_at", "yesterday"));
        row("no images", without(bundleJson(), "images"));
        row("images not a list", withMember(bundleJson(), "images", "http://s/p/1/a.jpg"));
        row("an image not a text", withMember(bundleJson(), "images", Json::array({"http://s/a.jpg", 3})));
        row("not an object", Json::array({bundleJson()}));
    }
    void bundleDecodingNeedsItsShape() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodeError, BundleApiDto::fromJson(Json::parse(json.toStdString())));
    }

    void timestampsWithAndWithoutZoneAndMilliseconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime utc(QDate(2024, 3, 5), QTime(10, 0, 7), Qt::UTC);
        QTest::newRow("zone and ms") << "2024-03-05T10:00:07.250Z" << utc.addMSecs(250);
        QTest::newRow("zone") << "2024-03-05T10:00:07Z" << utc;
        QTest::newRow("offset") << "2024-03-05T12:00:07+02:00" << utc;
        QTest::newRow("local with ms") << "2024-03-05T10:00:07.250"
                                       << QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7, 250), Qt::LocalTime);
        QTest::newRow("local") << "2024-03-05T10:00:07" << QDateTime(QDate(2024, 3, 5), QTime(10, 0, 7), Qt::LocalTime);
    }
    void timestampsWithAndWithoutZoneAndMilliseconds() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const BundleApiDto bundle = BundleApiDto::fromJson(withMember(bundleJson(), "updated_at", toStd(text)));
        QCOMPARE(bundle.updatedAt, expected);
        const PictureApiDto picture = PictureApiDto::fromJson(withMember(pictureJson(), "created_at", toStd(text)));
        QCOMPARE(picture.createdAt, std::optional<QDateTime>(expected));
    }

    void aListedBundleKeepsOnlyTheAddressOfItsFirstPicture() {
        const BundleEntity bundle = BundleMapper::mapApiToEntity(BundleApiDto::fromJson(bundleJson()));
        QCOMPARE(bundle.id, QStringLiteral("b1"));
        QCOMPARE(bundle.name, QStringLiteral("Hall 3"));
        QCOMPARE(bundle.count, 2);
        QCOMPARE(bundle.updatedAt, QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
        // The server's first, not the last nor a sorted one.
        QCOMPARE(bundle.thumbnailUrl, QStringLiteral("http://s/p/1/a.jpg"));
        const BundleEntity bare =
            BundleMapper::mapApiToEntity(BundleApiDto::fromJson(withMember(bundleJson(), "images", Json::array())));
        QVERIFY(bare.thumbnailUrl.isEmpty());
    }

    void pictureOptionalMembers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        const auto row = [](const char* name, const Json& json, bool valid) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump()) << valid;
        };
        row("complete", pictureJson(), true);
        row("no name", without(pictureJson(), "name"), true);
        row("created_at null", withMember(pictureJson(), "created_at", nullptr), true);
        row("created_at missing", without(pictureJson(), "created_at"), true);
        row("flags null", withMember(withMember(pictureJson(), "broke", nullptr), "is_solved", nullptr), true);
        row("no imageUrl", without(pictureJson(), "imageUrl"), false);
        row("imageUrl null", withMember(pictureJson(), "imageUrl", nullptr), false);
        row("broke as number", withMember(pictureJson(), "broke", 1), false);
        row("created_at not a time", withMember(pictureJson(), "created_at", "soon"), false);
        row("created_at a number", withMember(pictureJson(), "created_at", 1709632800), false);
    }
    void pictureOptionalMembers() {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        const Json parsed = Json::parse(json.toStdString());
        if (!valid) {
            QVERIFY_THROWS_EXCEPTION(DecodeError, PictureApiDto::fromJson(parsed));
            return;
        }
        const PictureEntity picture = PictureMapper::mapApiToEntity(PictureApiDto::fromJson(parsed));
        QCOMPARE(picture.imageUrl, QStringLiteral("http://s/p/1/a.jpg"));
        QCOMPARE(picture.name, parsed.contains("name") ? QStringLiteral("a.jpg") : QString());
        QCOMPARE(picture.createdAt.has_value(), parsed.contains("created_at") && !parsed["created_at"].is_null());
        QCOMPARE(picture.broke, parsed["broke"].is_null() ? std::nullopt : std::optional<bool>(true));
        QCOMPARE(picture.isSolved, parsed["is_solved"].is_null() ? std::nullopt : std::optional<bool>(false));
        QCOMPARE(picture.isTrashed, std::optional<bool>(false));
        QCOMPARE(picture.username, std::optional<QString>(QStringLiteral("ivo")));
        QCOMPARE(picture.type, std::optional<QString>(QStringLiteral("reports")));
    }

    void recordsWriteTheirOwnKeys() {
        const BundleApiDto bundle = BundleApiDto::fromJson(withMember(bundleJson(), "hasBroken", 3));
        const Json back = bundle.toJson();
        QCOMPARE_JSON(back["hasBroken"], Json(3));
        QCOMPARE_JSON(back["images"], bundleJson()["images"]);
        QCOMPARE(BundleApiDto::fromJson(back), bundle);

        const PictureApiDto picture = PictureApiDto::fromJson(withMember(pictureJson(), "created_at", nullptr));
        QCOMPARE(PictureApiDto::fromJson(picture.toJson()), picture);

        const PictureEntity entity = PictureMapper::mapApiToEntity(PictureApiDto::fromJson(pictureJson()));
        const Json json = entity.toJson();
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items())
            keys.push_back(key);
        QCOMPARE(keys, (std::vector<std::string>{"imageUrl", "name", "type", "username", "isSolved", "broke",
                                                  "createdAt", "isTrashed"}));
        const QDateTime written = QDateTime::fromString(fromStd(json["createdAt"].get<std::string>()), Qt::ISODateWithMs);
        QCOMPARE(written, QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
        QVERIFY(PictureEntity().toJson()["createdAt"].is_null());
    }

    void equalityAndHashFollowEveryField() {
        const BundleEntity bundle = BundleMapper::mapApiToEntity(BundleApiDto::fromJson(bundleJson()));
        BundleEntity same = bundle;
        QCOMPARE(same, bundle);
        QCOMPARE(qHash(same), qHash(bundle));
        BundleEntity reordered = bundle;
        reordered.thumbnailUrl = QStringLiteral("http://s/p/2/b.jpg");
        QVERIFY(reordered != bundle);
        BundleEntity solved = bundle;
        solved.isSolved = true;
        QVERIFY(solved != bundle);
        QCOMPARE(QSet<BundleEntity>({bundle, same, reordered, solved}).size(), 3);

        PictureEntity picture;
        picture.imageUrl = QStringLiteral("u");
        PictureEntity notBroken = picture;
        notBroken.broke = false; // false is not the same as unknown
        QVERIFY(notBroken != picture);
        QCOMPARE(QSet<PictureEntity>({picture, notBroken}).size(), 2);

        const BundleModel model{QStringLiteral("Hall 3"),
                                {FileModel{QStringLiteral("/a.jpg")}, FileModel{QStringLiteral("/b.jpg")}},
                                BundleType::reports};
        const BundleModel otherOrder{QStringLiteral("Hall 3"),
                                     {FileModel{QStringLiteral("/b.jpg")}, FileModel{QStringLiteral("/a.jpg")}},
                                     BundleType::reports};
        BundleModel untyped = model;
        untyped.type.reset();
        QVERIFY(model != otherOrder);
        QVERIFY(model != untyped);
        QCOMPARE(model, (BundleModel{model.name, model.files, model.type}));
        QCOMPARE(QSet<BundleModel>({model, otherOrder, untyped, model}).size(), 3);
    }

    void textFormsNameTheRecordAndItsFields() {
        const BundleApiDto dto = BundleApiDto::fromJson(withMember(bundleJson(), "hasBroken", 2));
        QCOMPARE(dto.toString(),
                 QStringLiteral("BundleApiDto(id: b1, name: Hall 3, count: 2, hasBroken: 2, isTrashedImages: null, "
                                "updatedAt: %1, isSolved: null, images: [http://s/p/1/a.jpg, http://s/p/2/b.jpg])")
                     .arg(dto.updatedAt.toString(Qt::ISODateWithMs)));

        PictureEntity picture;
        picture.imageUrl = QStringLiteral("u");
        picture.broke = true;
        const QString pictureText = QStringLiteral("PictureEntity(imageUrl: u, name: , type: null, username: null, "
                                                   "isSolved: null, broke: true, createdAt: null, isTrashed: null)");
        QCOMPARE(picture.toString(), pictureText);

        BundleEntity bundle;
        bundle.id = QStringLiteral("b1");
        bundle.name = QStringLiteral("N");
        bundle.count = 1;
        bundle.hasTrashed = true;
        bundle.thumbnailUrl = QStringLiteral("u");
        QCOMPARE(bundle.toString(),
                 QStringLiteral("BundleEntity(id: b1, name: N, count: 1, hasBroken: false, hasTrashed: true, "
                                "isSolved: false, updatedAt: , thumbnailUrl: u)"));

        const BundleModel model{QStringLiteral("N"), {FileModel{QStringLiteral("/x/a.jpg")}}, BundleType::reports};
        QCOMPARE(model.toString(),
                 QStringLiteral("BundleModel(name: N, files: [FileModel(file: /x/a.jpg)], type: BundleType.reports)"));

        const PictureApiDto api = PictureApiDto::fromJson(without(pictureJson(), "created_at"));
        QCOMPARE(api.toString(), QStringLiteral("PictureApiDto(imageUrl: http://s/p/1/a.jpg, name: a.jpg, type: reports, "
                                                "username: ivo, broke: true, isTrashed: false, createdAt: null, "
                                                "isSolved: false)"));
    }
};

QTEST_GUILESS_MAIN(TestBundleRecords)
#include "tst_bundle_records.moc"
