// Bundles: uploads, the list with its filters and paging, the picture list, and the counts and
// flags after every change of a picture's state.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// Both the server's configured limit and the oversized upload in the batch test derive from this
// value, 2097152 bytes, so changing it keeps the two in step.
constexpr int MaxFileBytes = 2 * 1024 * 1024;

// What the bundle list reports about one bundle. count and hasBroken cover the pictures that are
// not archived, and trashed covers the archived ones. hasBroken is a number of pictures, not a yes
// or no, and still includes broken pictures already solved. solved is 0 or 1.
struct Flags {
    int count;
    int hasBroken;
    int trashed;
    int solved;
};

} // namespace

// Drives one running server over HTTP and checks the JSON, the served bytes and the files on disk.
// Qt Test runs the slots in declaration order, and the bundles pile up on the same server, so
// later tests lean on earlier ones: the state refusals, the role rules and the filters need "Halle
// 7", a rename needs "Leer" to be taken, and the filters expect the final state of "Zustand neu".
// Moving a slot, or giving an existing bundle another picture, can therefore break tests further
// down.
class BundlesTest : public QObject {
    Q_OBJECT

private:
    // Declared before the clients, so it is destroyed after them: members go in reverse order.
    std::unique_ptr<TestServer> m_server;
    std::map<std::string, ApiClient> m_clients;
    std::string m_jpeg;
    std::string m_png;

    // Hands out the shared client by reference. A role that initTestCase did not set up makes at()
    // throw std::out_of_range instead of creating an entry.
    ApiClient& as(const std::string& role) { return m_clients.at(role); }

    // Reads the numbers through the list route as ADMIN, whichever role made the change. The
    // bundle must be listed: reading a field from a null result makes the JSON library throw.
    Flags flagsOf(const std::string& name) {
        const auto bundle = BundleHelpers::listed(as("ADMIN"), name);
        return {bundle["count"].get<int>(), bundle["hasBroken"].get<int>(),
                bundle["is_trashed_images"].get<int>(), bundle["is_solved"].get<int>()};
    }

    // Counts only files lying directly in the folder, not those in subfolders. Tests compare the
    // number before and after a request, since earlier tests leave files behind.
    int storedFiles() const {
        return int(
            QDir(QString::fromStdString(m_server->dataDir()) + "/files").entryList(QDir::Files).size());
    }

private slots:
    // Runs once before all tests. If the check on the server fails here, Qt Test runs none of the
    // test functions.
    void initTestCase() {
        // Larger than the 800 x 600 expected from the reduced version, so the server really has to
        // shrink it.
        m_jpeg = TestImages::encoded(1200, 900, "JPEG");
        m_png = TestImages::encoded(300, 200, "PNG");
        // The low limit of five files lets a test exceed it with six small pictures.
        m_server = std::make_unique<TestServer>(
            nlohmann::json{{"max_files_per_upload", 5}, {"max_file_bytes", MaxFileBytes}});
        QVERIFY(m_server->isRunning());
        for (const char* role : {"SUPER_ADMIN", "ADMIN", "USER"})
            m_clients.emplace(role, m_server->clientWithRole(role));
    }

    // Follows three formats from upload to download. JPEG and PNG come back byte for byte, while
    // BMP is converted to PNG. The bundle stays on the server, and later tests rely on it having
    // three unbroken pictures, none of them archived.
    void uploadCreatesBundleAndKeepsFormats() {
        const auto reply = BundleHelpers::upload(
            as("USER"), "Halle 7",
            {{"front.jpg", m_jpeg}, {"label.png", m_png}, {"scan.bmp", TestImages::encoded(50, 40, "BMP")}});
        QCOMPARE(reply.status, 201);
        const auto bundle = BundleHelpers::listed(as("USER"), "Halle 7");
        QCOMPARE(bundle["count"].get<int>(), 3);
        QVERIFY(bundle["id"].is_string());
        QVERIFY(
            QDateTime::fromString(QString::fromStdString(bundle["updated_at"]), Qt::ISODateWithMs).isValid());
        const auto pictures = BundleHelpers::pictures(as("USER"), "Halle 7");
        QCOMPARE(BundleHelpers::namesOf(pictures),
                 (std::vector<std::string>{"front.jpg", "label.png", "scan.bmp"}));
        QCOMPARE(bundle["images"].size(), 3u);
        // The list and the picture route must give the same addresses in the same order. The names
        // used here need no percent encoding, so an address can be compared with the plain name at
        // its end.
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string address = pictures[i]["imageUrl"];
            QCOMPARE(jsonText(bundle["images"][i]), QString::fromStdString(address));
            QVERIFY(QString::fromStdString(address).endsWith("/" + jsonText(pictures[i]["name"])));
            QCOMPARE(jsonText(pictures[i]["username"]), "as-USER");
            QCOMPARE(jsonText(pictures[i]["type"]), "reports");
        }
        const auto original = as("USER").get(ApiClient::pathOf(pictures[0]["imageUrl"]));
        QCOMPARE(original.body, m_jpeg);
        QCOMPARE(QString::fromStdString(original.contentType), "image/jpeg");
        // The reduced version keeps the 4:3 shape: 1200 x 900 scaled by two thirds is 800 x 600.
        const auto hd = as("USER").get(ApiClient::pathOf(pictures[0]["imageUrl"]) + "?quality=md");
        QCOMPARE(QString::fromStdString(hd.contentType), "image/jpeg");
        QCOMPARE(TestImages::decode(hd.body).size(), QSize(800, 600));
        QCOMPARE(as("USER").get(ApiClient::pathOf(pictures[1]["imageUrl"])).body, m_png);
        // Only the format changes: the picture is still called "scan.bmp" but is sent as PNG. Its
        // bytes differ from the upload, so the decoded size is compared instead.
        const auto converted = as("USER").get(ApiClient::pathOf(pictures[2]["imageUrl"]));
        QCOMPARE(QString::fromStdString(converted.contentType), "image/png");
        QCOMPARE(TestImages::decode(converted.body).size(), QSize(50, 40));
    }

    // PNG bytes under a .jpg name must be sent as image/png, which shows that the content type
    // does not follow the extension. The name itself stays as uploaded, with its space.
    void picturesAreServedByTheirContent() {
        QCOMPARE(BundleHelpers::upload(as("USER"), "Falsch benannt", {{"really png.jpg", m_png}}).status,
                 201);
        const auto pictures = BundleHelpers::pictures(as("USER"), "Falsch benannt");
        QCOMPARE(BundleHelpers::namesOf(pictures), std::vector<std::string>{"really png.jpg"});
        const auto served = as("USER").get(ApiClient::pathOf(pictures[0]["imageUrl"]));
        QCOMPARE(QString::fromStdString(served.contentType), "image/png");
        QCOMPARE(served.body, m_png);
    }

    // An upload without files is valid. The first one creates the bundle and answers 201, the
    // second finds it and answers 200. "Leer" must keep existing with no pictures for the rename
    // and filter tests.
    void emptyUploadCreatesEmptyBundleOnce() {
        QCOMPARE(BundleHelpers::upload(as("USER"), "Leer", {}).status, 201);
        QCOMPARE(BundleHelpers::upload(as("USER"), "Leer", {}).status, 200);
        const auto bundle = BundleHelpers::listed(as("USER"), "Leer");
        QCOMPARE(bundle["count"].get<int>(), 0);
        QVERIFY(bundle["images"].empty());
        QCOMPARE(jsonText(bundle["is_solved"]), "0");
    }

    // Covers a clash inside one upload and another with a picture already stored. The number goes
    // before the extension and counts on across uploads: the second a.jpg becomes "a (2).jpg", the
    // one from the later request "a (3).jpg".
    void repeatedPictureNamesAreNumbered() {
        BundleHelpers::upload(as("USER"), "Doppelt", {{"a.jpg", m_jpeg}, {"a.jpg", m_jpeg}});
        BundleHelpers::upload(as("USER"), "Doppelt", {{"a.jpg", m_jpeg}});
        QCOMPARE(BundleHelpers::namesOf(BundleHelpers::pictures(as("USER"), "Doppelt")),
                 (std::vector<std::string>{"a.jpg", "a (2).jpg", "a (3).jpg"}));
    }

    void twoPhonesUploadingTheSameNameLoseNothing() {
        // Swapped width and height give the two files different bytes, so the comparisons below
        // can tell which picture is stored under which name.
        const std::string first = TestImages::encoded(60, 40, "JPEG");
        const std::string second = TestImages::encoded(40, 60, "JPEG");
        QCOMPARE(BundleHelpers::upload(as("USER"), "Baustelle", {{"IMG_0001.jpg", first}}).status, 201);
        QCOMPARE(BundleHelpers::upload(as("ADMIN"), "Baustelle", {{"IMG_0001.jpg", second}}).status, 200);
        const auto pictures = BundleHelpers::pictures(as("USER"), "Baustelle");
        QCOMPARE(BundleHelpers::namesOf(pictures),
                 (std::vector<std::string>{"IMG_0001.jpg", "IMG_0001 (2).jpg"}));
        QCOMPARE(as("USER").get(ApiClient::pathOf(pictures[0]["imageUrl"])).body, first);
        QCOMPARE(as("USER").get(ApiClient::pathOf(pictures[1]["imageUrl"])).body, second);
    }

    // One usable picture is enough for a batch to succeed. The rest is left out and named in
    // "skipped", in upload order and without its folder: "phone/clip.mp4" is reported as
    // "clip.mp4".
    void batchesKeepThePicturesAndNameTheRest() {
        // One byte over the limit. In a mixed batch such a file is skipped like the text file and
        // does not make the whole request fail.
        const std::string tooLargeToBeAPicture(MaxFileBytes + 1, 'v');
        const auto reply = BundleHelpers::upload(as("USER"), "Gemischt",
                                                 {{"a.png", m_png},
                                                  {"notes.txt", "just text"},
                                                  {"phone/clip.mp4", tooLargeToBeAPicture},
                                                  {"b.jpg", m_jpeg}});
        QCOMPARE(reply.status, 201);
        const auto body = reply.json();
        QCOMPARE(body["stored"].get<int>(), 2);
        QCOMPARE(body["skipped"].get<std::vector<std::string>>(),
                 (std::vector<std::string>{"notes.txt", "clip.mp4"}));
        QCOMPARE(BundleHelpers::namesOf(BundleHelpers::pictures(as("USER"), "Gemischt")),
                 (std::vector<std::string>{"a.png", "b.jpg"}));
        // With nothing left out, "skipped" is still present as an empty array, so a reader of the
        // reply needs no check for a missing field.
        const auto onlyPictures = BundleHelpers::upload(as("USER"), "Gemischt", {{"c.png", m_png}});
        QCOMPARE(onlyPictures.status, 200);
        QCOMPARE(jsonText(onlyPictures.json()["skipped"]), "[]");
    }

    // files is the number of valid PNGs to send, and withBadFile adds a text file. The name rows
    // send one good picture each, so that only the name can be the reason for the refusal.
    void uploadRefusalsStoreNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("withBadFile");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("leading space") << " Halle" << 1 << false << 400 << "invalid_name";
        // The hex escape ends at "l" because that is not a hex digit. A letter from a to f in its
        // place would become part of the escape.
        QTest::newRow("control character") << "Hal\x01le" << 1 << false << 400 << "invalid_name";
        QTest::newRow("201 characters") << QString(201, 'x') << 1 << false << 400 << "invalid_name";
        QTest::newRow("prefix alone") << "ARBEITSABLAUF" << 1 << false << 400 << "invalid_name";
        QTest::newRow("dot") << "." << 1 << false << 400 << "invalid_name";
        QTest::newRow("dot dot") << ".." << 1 << false << 400 << "invalid_name";
        // The part after the prefix has to be a valid name too; here it would be "..".
        QTest::newRow("workflow named dot dot") << "ARBEITSABLAUF.." << 1 << false << 400 << "invalid_name";
        // The counterpart to the mixed batch: with zero pictures and one text file nothing can be
        // stored, so the request is refused instead of listing the file as skipped.
        QTest::newRow("no file is a picture") << "Nur Text" << 0 << true << 415 << "unsupported_file_type";
        QTest::newRow("too many files") << "Viele" << 6 << false << 413 << "too_many_files";
    }

    void uploadRefusalsStoreNothing() {
        QFETCH(QString, name);
        QFETCH(int, files);
        QFETCH(bool, withBadFile);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Round brackets make this a number of equal entries: 6 gives six copies of p.png, one
        // more than the server accepts, and 0 gives an empty list.
        BundleHelpers::Files content(std::size_t(files), {"p.png", m_png});
        if (withBadFile)
            content.push_back({"notes.txt", "just text"});
        // Taken before the request so that a file written ahead of the refusal shows up, even if
        // no bundle was created for it.
        const int before = storedFiles();
        const auto reply = BundleHelpers::upload(as("USER"), name.toStdString(), content);
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        QCOMPARE(storedFiles(), before);
        QVERIFY(BundleHelpers::listed(as("USER"), name.toStdString()).is_null());
    }

    void uploadNeedsFormWithName_data() {
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("json body") << false << 415 << "unsupported_media_type";
        QTest::newRow("form without id") << true << 400 << "missing_field";
    }

    void uploadNeedsFormWithName() {
        QFETCH(bool, multipart);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Each request is wrong in one way. The form carries a file but no id, and the JSON body
        // carries an id but has the wrong media type.
        const auto reply = multipart
                               ? as("USER").upload("/v1/bundle", {{"file", m_png, "p.png", "image/png"}})
                               : as("USER").send("POST", "/v1/bundle", {{"id", "x"}});
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
    }

    // Walks one bundle through solving, archiving, restoring and renaming, checking the numbers
    // after each step. Every step starts from the state the previous one left, so the order
    // matters. The final name and state are used again by the filter tests.
    void countsAndFlagsFollowEveryChange() {
        const std::string name = "Zustand";
        const std::string path = BundleHelpers::segment(name);
        // The last argument marks the pictures of this upload as broken, so b1 to b3 are broken
        // while ok1 and ok2 from the next upload are not.
        BundleHelpers::upload(as("USER"), name, {{"b1.jpg", m_jpeg}, {"b2.jpg", m_jpeg}, {"b3.jpg", m_jpeg}},
                              true);
        BundleHelpers::upload(as("USER"), name, {{"ok1.png", m_png}, {"ok2.png", m_png}});
        // A failed check leaves only this lambda, not the test, so the later steps still run. The
        // step text tells which of them failed.
        auto expect = [&](Flags want, const char* step) {
            const Flags got = flagsOf(name);
            QVERIFY2(got.count == want.count && got.hasBroken == want.hasBroken &&
                         got.trashed == want.trashed && got.solved == want.solved,
                     step);
        };
        expect({5, 3, 0, 0}, "after upload");
        QCOMPARE(as("ADMIN").send("POST", "/v1/bundle/solve/" + path + "/b1.jpg", nullptr).status, 200);
        // Solving b1 does not lower hasBroken, and the bundle stays unsolved while b2 and b3 are
        // open.
        expect({5, 3, 0, 0}, "one of three solved");
        QCOMPARE(as("ADMIN").send("POST", "/v1/trash/" + path, {{"file_name", {"b2.jpg", "ok1.png"}}}).status,
                 200);
        // Five pictures less b2 and ok1 leave three. Of the three broken ones b1 and b3 remain
        // visible, and two are now archived.
        expect({3, 2, 2, 0}, "two archived");
        QCOMPARE(BundleHelpers::namesOf(BundleHelpers::pictures(as("ADMIN"), name, R"({"is_trashed":true})")),
                 (std::vector<std::string>{"b2.jpg", "ok1.png"}));
        // The picture route returns archived pictures as well unless the filter says otherwise: 3
        // visible and 2 archived make 5. The bundle list shows only the visible ones in "images".
        QCOMPARE(BundleHelpers::pictures(as("ADMIN"), name, R"({"is_trashed":false})").size(), 3u);
        QCOMPARE(BundleHelpers::pictures(as("ADMIN"), name).size(), 5u);
        QCOMPARE(BundleHelpers::listed(as("ADMIN"), name)["images"].size(), 3u);
        QCOMPARE(as("ADMIN").send("POST", "/v1/bundle/solve/" + path + "/b3.jpg", nullptr).status, 200);
        // b2 is still unsolved but archived, so it does not count against the bundle: b1 and b3
        // are both solved.
        expect({3, 2, 2, 1}, "every visible broken picture solved");
        QCOMPARE(as("ADMIN").send("POST", "/v1/trash/restore/" + path, {{"file_name", {"b2.jpg"}}}).status,
                 200);
        // Restoring b2 takes the solved state back, because it is derived from the visible broken
        // pictures. ok1 remains archived.
        expect({4, 3, 1, 0}, "an unsolved broken picture is back");
        QCOMPARE(as("ADMIN").send("POST", "/v1/bundle/solve/" + path, nullptr).status, 200);
        expect({4, 3, 1, 1}, "bundle solved");
        const auto before = BundleHelpers::listed(as("ADMIN"), name)["updated_at"];
        QCOMPARE(as("SUPER_ADMIN").send("PATCH", "/v1/bundle/" + path, {{"name", "Zustand neu"}}).status,
                 200);
        QVERIFY(BundleHelpers::listed(as("ADMIN"), name).is_null());
        const auto renamed = BundleHelpers::listed(as("ADMIN"), "Zustand neu");
        QCOMPARE(renamed["count"].get<int>(), 4);
        QCOMPARE(renamed["is_solved"].get<int>(), 1);
        // The timestamps are ISO text, so comparing them as strings compares the times. Equality
        // is allowed because both values may fall in the same millisecond.
        QVERIFY(renamed["updated_at"].get<std::string>() >= before.get<std::string>());
        const auto pictures = BundleHelpers::pictures(as("ADMIN"), "Zustand neu");
        // Solving the whole bundle must also mark each broken picture, including b2, which was
        // never solved by itself.
        for (const auto& picture : pictures)
            if (picture["broke"].get<bool>())
                QVERIFY(picture["is_solved"].get<bool>());
    }

    // Three states have to stay apart: false for broken and open, true for broken and solved, and
    // null where there is nothing to solve. The values are compared as text because reading null
    // as a bool would throw.
    void isSolvedIsNullUnlessThePictureIsBroken() {
        const std::string name = "Geloest";
        BundleHelpers::upload(as("USER"), name, {{"open.jpg", m_jpeg}, {"fixed.jpg", m_jpeg}}, true);
        BundleHelpers::upload(as("USER"), name, {{"fine.png", m_png}});
        QCOMPARE(as("ADMIN")
                     .send("POST", "/v1/bundle/solve/" + BundleHelpers::segment(name) + "/fixed.jpg", nullptr)
                     .status,
                 200);
        QMap<QString, QString> solved;
        for (const auto& picture : BundleHelpers::pictures(as("USER"), name))
            solved[jsonText(picture["name"])] = jsonText(picture["is_solved"]);
        const QMap<QString, QString> expected{
            {"open.jpg", "false"}, {"fixed.jpg", "true"}, {"fine.png", "null"}};
        QCOMPARE(solved, expected);
    }

    // Works on "Halle 7" from the first test, whose pictures are not broken. Solving a single
    // picture there is a conflict, 409, while unknown names give 404.
    void pictureStateRefusals_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("solve a picture that is not broken")
            << "/v1/bundle/solve/Halle%207/front.jpg" << QByteArray() << 409 << "picture_not_broken";
        QTest::newRow("solve an unknown picture")
            << "/v1/bundle/solve/Halle%207/nope.jpg" << QByteArray() << 404 << "picture_not_found";
        QTest::newRow("solve an unknown bundle")
            << "/v1/bundle/solve/Nirgends" << QByteArray() << 404 << "bundle_not_found";
        // front.jpg exists and nope.jpg does not. One unknown name refuses the whole request, and
        // the check for zero archived pictures shows that front.jpg was not archived on the way.
        QTest::newRow("archive with one unknown name")
            << "/v1/trash/Halle%207" << QByteArray(R"({"file_name":["front.jpg","nope.jpg"]})") << 404
            << "picture_not_found";
        QTest::newRow("archive without list")
            << "/v1/trash/Halle%207" << QByteArray("{}") << 400 << "missing_field";
        QTest::newRow("archive with a text")
            << "/v1/trash/Halle%207" << QByteArray(R"({"file_name":"front.jpg"})") << 400 << "invalid_field";
    }

    void pictureStateRefusals() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Sent raw so that the body arrives exactly as the row has it, including an empty one.
        const auto reply =
            as("ADMIN").sendRaw("POST", path.toStdString(), body.toStdString(), "application/json");
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        QCOMPARE(flagsOf("Halle 7").trashed, 0);
    }

    void renameRules_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // Needs the bundle made by the test for empty uploads.
        QTest::newRow("taken") << "Leer" << 409 << "name_taken";
        QTest::newRow("workflow prefix") << "ARBEITSABLAUFx" << 400 << "invalid_name";
        QTest::newRow("empty") << "" << 400 << "invalid_name";
        QTest::newRow("dot") << "." << 400 << "invalid_name";
        QTest::newRow("dot dot") << ".." << 400 << "invalid_name";
        // Slashes and dots are fine inside a longer name; only "." and ".." as the whole name are
        // refused.
        QTest::newRow("slashes and dots") << "../a/b" << 200 << "";
    }

    void renameRules() {
        QFETCH(QString, newName);
        QFETCH(int, status);
        QFETCH(QString, code);
        // The row's tag makes the name unique, so each row renames a bundle of its own and a
        // refused row cannot affect the next.
        const std::string name = std::string("Umbenennen ") + QTest::currentDataTag();
        BundleHelpers::upload(as("USER"), name, {{"x.png", m_png}});
        const auto reply = as("SUPER_ADMIN")
                               .send("PATCH", "/v1/bundle/" + BundleHelpers::segment(name),
                                     {{"name", newName.toStdString()}});
        QCOMPARE(reply.status, status);
        QCOMPARE(QString::fromStdString(reply.errorCode()), code);
        if (status == 200) {
            // The new name contains slashes and has to be encoded as a single path segment.
            // Reading and then deleting the bundle shows that it can still be reached under that
            // name.
            QCOMPARE(BundleHelpers::pictures(as("USER"), newName.toStdString()).size(), 1u);
            QCOMPARE(
                as("SUPER_ADMIN")
                    .send("DELETE", "/v1/bundle/" + BundleHelpers::segment(newName.toStdString()), nullptr)
                    .status,
                200);
        } else {
            // After a refusal the bundle must still be there under its old name, with its picture.
            QCOMPARE(BundleHelpers::pictures(as("USER"), name).size(), 1u);
        }
    }

    // 401 means that nobody is signed in, 403 that the role is not sufficient. The rows that
    // change something aim at "Halle 7", so a refusal that acted anyway would damage it and be
    // noticed.
    void roleRules_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        const QString halle = "/v1/bundle/Halle%207";
        QTest::newRow("user lists") << "USER"
                                    << "GET"
                                    << "/v1/bundle" << 200;
        QTest::newRow("user reads pictures") << "USER"
                                             << "GET" << halle << 200;
        QTest::newRow("user solves") << "USER"
                                     << "POST"
                                     << "/v1/bundle/solve/Halle%207" << 403;
        QTest::newRow("user archives") << "USER"
                                       << "POST"
                                       << "/v1/trash/Halle%207" << 403;
        QTest::newRow("user restores") << "USER"
                                       << "POST"
                                       << "/v1/trash/restore/Halle%207" << 403;
        QTest::newRow("user renames") << "USER"
                                      << "PATCH" << halle << 403;
        QTest::newRow("user deletes") << "USER"
                                      << "DELETE" << halle << 403;
        QTest::newRow("user report") << "USER"
                                     << "GET"
                                     << "/v1/report/create/Halle%207" << 403;
        QTest::newRow("admin renames") << "ADMIN"
                                       << "PATCH" << halle << 403;
        QTest::newRow("admin deletes") << "ADMIN"
                                       << "DELETE" << halle << 403;
        // Solving a whole bundle succeeds even with no broken picture in it, unlike solving a
        // single picture that is not broken.
        QTest::newRow("admin solves") << "ADMIN"
                                      << "POST"
                                      << "/v1/bundle/solve/Halle%207" << 200;
        QTest::newRow("anonymous lists") << ""
                                         << "GET"
                                         << "/v1/bundle" << 401;
        QTest::newRow("anonymous uploads") << ""
                                           << "POST"
                                           << "/v1/bundle" << 401;
    }

    void roleRules() {
        QFETCH(QString, role);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        ApiClient api = role.isEmpty() ? m_server->client() : as(role.toStdString());
        // One body serves all routes: it has the name a rename needs and the list archiving needs,
        // so a missing field cannot be what refuses the request.
        const auto reply = api.send(method.toStdString(), path.toStdString(),
                                    {{"name", "Neu"}, {"file_name", {"front.jpg"}}});
        QCOMPARE(reply.status, status);
        // Three pictures must still be visible after each row, which shows that a refused archive
        // or delete did nothing.
        QCOMPARE(flagsOf("Halle 7").count, 3);
    }

    // The uploads follow each other quickly, so bundles can share a timestamp. Paging must still
    // show each bundle exactly once, which requires a fixed order among equal times.
    void pagingIsStableNewestFirst() {
        for (int i = 0; i < 110; ++i)
            QCOMPARE(BundleHelpers::upload(as("USER"), "Seite " + std::to_string(i), {}).status, 201);
        QSet<QString> seen;
        // Sorts after the timestamps as text, so the first bundle passes the comparison.
        std::string previous = "9999";
        int total = 0;
        // The upper bound only stops an endless run if pages never become short. After the
        // preceding tests there are 123 bundles, so the pages hold 50, 50 and 23 and the loop ends
        // on the third.
        for (int page = 1; page < 20; ++page) {
            const auto body =
                as("USER")
                    .get("/v1/bundle?limit=50&page=" + std::to_string(page) +
                         "&sortBy=updated_at&order=DESC&filter=%7B%22type%22%3A%22reports%22%7D")
                    .json();
            const auto& data = body["data"];
            for (const auto& bundle : data) {
                QVERIFY(!seen.contains(jsonText(bundle["id"])));
                seen.insert(jsonText(bundle["id"]));
                QVERIFY(bundle["updated_at"].get<std::string>() <= previous);
                previous = bundle["updated_at"].get<std::string>();
            }
            total += int(data.size());
            if (data.size() < 50)
                break;
        }
        // One large page serves as the reference. An equal total together with unique ids means
        // that paging neither repeated nor dropped a bundle.
        const auto all = as("USER").get("/v1/bundle?limit=500").json()["data"];
        QCOMPARE(total, int(all.size()));
        QCOMPARE(seen.size(), total);
        QVERIFY(total >= 110);
    }

    // The expected names are what the earlier tests left behind, without the paging bundles, which
    // the test removes from the result.
    void listFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("search ignores case") << "{}"
                                             << "HALLE" << QStringList{"Halle 7"};
        // Archived pictures are not counted and both bounds are inclusive. "Zustand neu" has 4
        // visible pictures and falls outside the range.
        QTest::newRow("count range") << R"({"countFrom":3,"countTo":3})"
                                     << "" << QStringList{"Halle 7", "Doppelt", "Gemischt", "Geloest"};
        // A lower bound works without an upper one: the search finds "Leer", but its 0 pictures
        // are below 3.
        QTest::newRow("only one count bound") << R"({"countFrom":3})"
                                              << "Leer" << QStringList{};
        // Solved pictures still count as broken here: "Zustand neu" is listed although all its
        // broken pictures are solved.
        QTest::newRow("with broken pictures") << R"({"hasBroken":true})"
                                              << "" << QStringList{"Zustand neu", "Geloest"};
        QTest::newRow("changed in the past")
            << R"({"startDate":"2001-01-01T00:00:00.000","endDate":"2001-12-31T23:59:59.000"})"
            << "" << QStringList{};
        QTest::newRow("changed recently")
            << R"({"startDate":"2001-01-01T00:00:00.000","endDate":"2999-12-31T23:59:59.000","type":"reports"})"
            << "Leer" << QStringList{"Leer"};
    }

    void listFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        std::string query = "/v1/bundle?limit=500&sortBy=count&order=DESC&filter=" +
                            BundleHelpers::segment(filter.toStdString());
        if (!search.isEmpty())
            query += "&search=" + BundleHelpers::segment(search.toStdString());
        const auto body = as("USER").get(query).json();
        QStringList found;
        // Skips the many bundles of the paging test, which would otherwise appear in each result
        // that their state fits.
        for (const auto& bundle : body["data"])
            if (!jsonText(bundle["name"]).startsWith("Seite "))
                found << jsonText(bundle["name"]);
        // Both lists are sorted because several bundles share a count; this test checks which
        // bundles are found, not their order.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
    }

    // The filters are percent-encoded JSON. Each is well-formed but holds a value out of range, of
    // the wrong type or in the wrong format, and must be refused rather than ignored.
    void listRefusesBadQueries_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("unknown sort") << "sortBy=colour";
        QTest::newRow("unknown order") << "order=UP";
        QTest::newRow("negative count") << "filter=%7B%22countFrom%22%3A-1%7D";
        QTest::newRow("other type") << "filter=%7B%22type%22%3A%22workflows%22%7D";
        QTest::newRow("broken as text") << "filter=%7B%22hasBroken%22%3A%22yes%22%7D";
        QTest::newRow("date that is none") << "filter=%7B%22startDate%22%3A%2231.12.2024%22%7D";
    }

    void listRefusesBadQueries() {
        QFETCH(QString, query);
        const auto reply = as("USER").get("/v1/bundle?" + query.toStdString());
        QCOMPARE(reply.status, 400);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "invalid_query");
    }

    void deleteRemovesBundleAndFiles() {
        BundleHelpers::upload(as("USER"), "Weg", {{"w1.jpg", m_jpeg}, {"w2.png", m_png}});
        // The addresses have to be fetched before the delete, since the bundle can no longer be
        // read afterwards.
        const auto pictures = BundleHelpers::pictures(as("USER"), "Weg");
        const int before = storedFiles();
        QCOMPARE(as("SUPER_ADMIN").send("DELETE", "/v1/bundle/Weg", nullptr).status, 200);
        // One stored file per picture, so deleting two pictures lowers the number by exactly two.
        QCOMPARE(storedFiles(), before - 2);
        for (const auto& picture : pictures)
            QCOMPARE(as("USER").get(ApiClient::pathOf(picture["imageUrl"])).status, 404);
        QCOMPARE(as("USER").get("/v1/bundle/Weg").status, 404);
        // Deleting again gives 404, not a second success.
        QCOMPARE(as("SUPER_ADMIN").send("DELETE", "/v1/bundle/Weg", nullptr).status, 404);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(BundlesTest)
#include "tst_bundles.moc"
