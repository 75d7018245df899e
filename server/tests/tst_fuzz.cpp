// Randomised hostile input for the JSON and multipart parsers, over HTTP and directly. The
// server must answer every request with a well-formed refusal or success (never a 500, never
// a crash under the sanitizers) and keep its data consistent.
#include "base/api_error.h"
#include "base/error_code.h"
#include "bundle_helpers.h"
#include "files/picture_name.h"
#include "http/json_body.h"
#include "http/query_string.h"
#include "test_images.h"
#include "test_server.h"

#include <QTest>
#include <map>
#include <random>
#include <set>

namespace {

constexpr unsigned Seed = 20241215;

std::string randomBytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random() % 256);
    return bytes;
}

// A damaged copy of `text`: cut, bytes changed, structure characters or odd values inserted.
std::string mutate(std::mt19937& random, std::string text) {
    static const std::vector<std::string> Inserts{"{",
                                                  "}",
                                                  "[",
                                                  "]",
                                                  "\"",
                                                  ",",
                                                  ":",
                                                  "\\",
                                                  "\\u0000",
                                                  "\xff\xfe",
                                                  "1e999",
                                                  "-0",
                                                  "null",
                                                  "true",
                                                  "[[[[[[[[",
                                                  "\"\\ud800\"",
                                                  std::string(3000, '[')};
    const int edits = 1 + int(random() % 4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        switch (random() % 4) {
        case 0:
            text.resize(at);
            break;
        case 1:
            text[at] = char(random() % 256);
            break;
        case 2:
            text.insert(at, Inserts[random() % Inserts.size()]);
            break;
        default:
            text.insert(at, text.substr(at / 2, std::min<std::size_t>(text.size() - at / 2, 40)));
        }
    }
    return text;
}

// A well-formed copy of the JSON object `text` with members removed, added or given values of
// other kinds, odd texts among them.
std::string reshape(std::mt19937& random, const std::string& text) {
    nlohmann::json object = nlohmann::json::parse(text);
    const std::vector<nlohmann::json> values{nullptr,
                                             0,
                                             -1,
                                             1e300,
                                             true,
                                             "",
                                             "x",
                                             std::string(70000, 'x'),
                                             "a/../b",
                                             "'; DROP TABLE users; --",
                                             nlohmann::json::array(),
                                             nlohmann::json::object(),
                                             nlohmann::json::array({"a.png", 1, nullptr}),
                                             "\u00e9\u0001",
                                             "ARBEITSABLAUF",
                                             "SUPER_ADMIN"};
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    const int edits = int(random() % 3);
    for (int i = 0; i < edits && !keys.empty(); ++i) {
        const std::string key = keys[random() % keys.size()];
        switch (random() % 3) {
        case 0:
            object.erase(key);
            break;
        case 1:
            object[key] = values[random() % values.size()];
            break;
        default:
            object["extra" + std::to_string(i)] = values[random() % values.size()];
        }
    }
    return object.dump();
}

quint32 crc32(const std::string& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(quint32 value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A valid PNG whose header claims 100000 × 100000 pixels (with a correct checksum).
std::string pngBomb() {
    std::string png = TestImages::encoded(1, 1, "PNG");
    png.replace(16, 4, bigEndian(100000));
    png.replace(20, 4, bigEndian(100000));
    png.replace(29, 4, bigEndian(crc32(png.substr(12, 17))));
    return png;
}

std::string multipartBody(std::mt19937& random, const std::string& boundary, const std::string& picture) {
    static const std::vector<std::string> Dispositions{"form-data; name=\"id\"",
                                                       "form-data; name=\"file\"; filename=\"../../x.png\"",
                                                       "form-data; name=\"file\"; filename=\"a\0b.png\"",
                                                       "form-data; name=\"file\"; filename=",
                                                       "form-data",
                                                       "form-data; name=\"broke\"",
                                                       "attachment; name=\"file\"",
                                                       std::string(5000, 'h')};
    std::string body;
    const int parts = int(random() % 5);
    for (int i = 0; i < parts; ++i) {
        body += "--" + boundary + (random() % 5 ? "\r\n" : "\n");
        body += "Content-Disposition: " + Dispositions[random() % Dispositions.size()] + "\r\n";
        if (random() % 2)
            body += "Content-Type: " + std::string(random() % 2 ? "image/png" : "text/plain\0x", 10) + "\r\n";
        body += "\r\n";
        switch (random() % 4) {
        case 0:
            body += picture;
            break;
        case 1:
            body += picture.substr(0, random() % picture.size());
            break;
        case 2:
            body += randomBytes(random, random() % 300);
            break;
        default:
            body += "Fuzz";
        }
        body += "\r\n";
    }
    if (random() % 3)
        body += "--" + boundary + "--\r\n";
    return random() % 4 ? body : mutate(random, body);
}

} // namespace

class FuzzTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_admin;
    std::string m_adminId;
    std::set<std::string> m_codes;
    std::map<int, int> m_statuses;

    void verifyAnswer(const ApiClient::Reply& reply, const std::string& what) {
        static const std::set<int> Allowed{200, 201, 400, 401, 403, 404, 405, 409, 413, 415, 429};
        QVERIFY2(Allowed.count(reply.status), (what + " answered " + std::to_string(reply.status)).c_str());
        ++m_statuses[reply.status];
        if (reply.status >= 400) {
            const std::string code = reply.errorCode();
            QVERIFY2(m_codes.count(code), (what + " sent the unknown code '" + code + "'").c_str());
        }
    }

private slots:
    void initTestCase() {
        for (const auto code : zserver::allErrorCodes())
            m_codes.insert(std::string(code));
        // Every damaged registration should reach the parser, not the per-address limit.
        m_server = std::make_unique<TestServer>(nlohmann::json{{"registration_limit_per_minute", 100000}});
        QVERIFY(m_server->isRunning());
        m_admin = std::make_unique<ApiClient>(m_server->clientWithRole("SUPER_ADMIN"));
        m_adminId = m_admin->get("/v1/user/profile").json()["id"];
        const std::string picture = TestImages::encoded(32, 32, "PNG");
        BundleHelpers::upload(*m_admin, "Fuzz", {{"a.png", picture}, {"b.png", picture}});
        BundleHelpers::upload(*m_admin, "ARBEITSABLAUFFuzz", {{"a.png", picture}, {"b.png", picture}});
    }

    void hostileJsonBodies() {
        std::mt19937 random(Seed);
        const std::vector<std::pair<std::string, std::string>> targets{
            {"POST /v1/auth/register", R"({"username":"fuzzy","password":"pw"})"},
            {"POST /v1/trash/Fuzz", R"({"file_name":["a.png","b.png"]})"},
            {"POST /v1/trash/restore/Fuzz", R"({"file_name":["a.png"]})"},
            {"PATCH /v1/workflow/sort/ARBEITSABLAUFFuzz", R"({"sort":["b.png","a.png"]})"},
            {"POST /v1/workflow/ARBEITSABLAUFFuzz/a.png", R"({"title":"t","description":"d"})"},
            {"POST /v1/report/checklist",
             R"({"auftrag":"1","address":"a","article_nr":"b","article_name":"c","count":1,"used":true,"serial_number":null})"},
            {"PUT /v1/user/" + m_adminId, R"({"email":"a@b.c","role":"SUPER_ADMIN"})"},
            {"PATCH /v1/bundle/Fuzz", R"({"name":"Fuzz"})"}};
        for (int round = 0; round < 60; ++round) {
            for (const auto& [target, valid] : targets) {
                const auto space = target.find(' ');
                const std::string body = random() % 2 ? mutate(random, valid) : reshape(random, valid);
                const auto reply = m_admin->sendRaw(target.substr(0, space), target.substr(space + 1), body,
                                                    random() % 8 ? "application/json" : "text/plain");
                verifyAnswer(reply, target);
            }
        }
        // The damage must leave some bodies readable, or only the first check would be exercised.
        QVERIFY(m_statuses[200] > 20);
        QVERIFY(m_statuses[400] > 100);
    }

    void hostileSignIns() {
        std::mt19937 random(Seed + 1);
        for (int i = 0; i < 40; ++i) {
            const std::string body = mutate(random, R"({"username":"nobody","password":"secret"})");
            verifyAnswer(m_server->client().sendRaw("POST", "/v1/auth/login", body, "application/json"),
                         "sign-in");
        }
    }

    void hostileMultipartBodies() {
        std::mt19937 random(Seed + 2);
        const std::string picture = TestImages::encoded(24, 24, "PNG");
        for (int i = 0; i < 200; ++i) {
            const std::string boundary =
                random() % 6 ? "----zelmo" + std::to_string(random()) : std::string();
            const std::string body = multipartBody(random, boundary, picture);
            const std::string type = "multipart/form-data; boundary=" + boundary;
            const std::string path = i % 5 ? "/v1/bundle" : "/v1/user/picture/" + m_adminId;
            verifyAnswer(m_admin->sendRaw("POST", path, body, type), "upload " + std::to_string(i));
        }
        QVERIFY(m_statuses[201] + m_statuses[200] > 0);
    }

    void pictureClaimingHugeSizeIsRefusedUnread() {
        const auto reply = BundleHelpers::upload(*m_admin, "Fuzz", {{"bomb.png", pngBomb()}});
        QCOMPARE(reply.status, 413);
        QCOMPARE(QString::fromStdString(reply.errorCode()), "image_too_large");
    }

    void dataStaysConsistent() {
        QCOMPARE(m_admin->get("/v1/user/profile").status, 200);
        const auto body = m_admin->get("/v1/bundle?limit=500").json();
        QVERIFY(body["data"].is_array());
        for (const auto& bundle : body["data"]) {
            const std::string name = bundle["name"];
            const auto present = BundleHelpers::pictures(*m_admin, name, R"({"is_trashed":false})");
            const auto archived = BundleHelpers::pictures(*m_admin, name, R"({"is_trashed":true})");
            QCOMPARE(bundle["count"].get<std::size_t>(), present.size());
            QCOMPARE(bundle["is_trashed_images"].get<std::size_t>(), archived.size());
            QCOMPARE(bundle["images"].size(), present.size());
            for (const auto& picture : present)
                QCOMPARE(m_admin->get(ApiClient::pathOf(picture["imageUrl"]) + "?quality=ld").status, 200);
        }
    }

    void parsersSurviveRandomText() {
        std::mt19937 random(Seed + 3);
        int parsed = 0;
        for (int i = 0; i < 3000; ++i) {
            const std::string text = i % 2 ? randomBytes(random, random() % 200)
                                           : mutate(random, R"({"a":[1,{"b":"c"}],"d":"/v1/x?y=%41+b"})");
            try {
                parsed += zserver::JsonBody::parseObject(text, 4096, zserver::ErrorCode::InvalidJson, "x")
                              .is_object();
            } catch (const zserver::ApiError& error) {
                QVERIFY(error.status() == 400 || error.status() == 413);
            }
            if (zserver::QueryString::parse("/" + text))
                ++parsed;
            const std::string name = zserver::PictureName::fromUpload(text, i % 3 ? "jpeg" : "png");
            QVERIFY(!name.empty() && name.find('/') == std::string::npos && name.front() != '.');
        }
        QVERIFY(parsed > 0);
    }
};

QTEST_MAIN(FuzzTest)
#include "tst_fuzz.moc"
