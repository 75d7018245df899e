// The members and their order of every object the client decodes, as the client's transfer
// records list them.
#include "bundle_helpers.h"
#include "test_images.h"
#include "test_server.h"

#include <QTest>

class WireShapesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ApiClient> m_admin;

private slots:
    void initTestCase() {
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->isRunning());
        m_admin = std::make_unique<ApiClient>(m_server->clientWithRole("SUPER_ADMIN"));
        const std::string picture = TestImages::encoded(64, 48, "PNG");
        BundleHelpers::upload(*m_admin, "Form", {{"p.png", picture}});
        BundleHelpers::upload(*m_admin, "ARBEITSABLAUFForm", {{"s.png", picture}});
    }

    void objectsHaveTheClientsKeysInOrder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QStringList>("keys");
        const QStringList user{"id",   "username", "last_activity", "email", "profile_picture",
                               "role", "mobile",   "app_version"};
        QTest::newRow("profile") << "/v1/user/profile"
                                 << "" << user;
        QTest::newRow("user list") << "/v1/user"
                                   << "/data/0" << user;
        QTest::newRow("bundle list")
            << "/v1/bundle"
            << "/data/0" << QStringList{"id",         "name",      "count", "hasBroken", "is_trashed_images",
                                        "updated_at", "is_solved", "images"};
        QTest::newRow("bundle pictures")
            << "/v1/bundle/Form?all=true&filter=%7B%7D"
            << "/data/0" << QStringList{"imageUrl", "name",       "type",       "username",
                                        "broke",    "is_trashed", "created_at", "is_solved"};
        QTest::newRow("workflow list")
            << "/v1/workflow?type=uncompleted"
            << "/data/0" << QStringList{"id", "name", "type", "created_at", "updated_at", "images"};
        QTest::newRow("workflow steps")
            << "/v1/workflow/ARBEITSABLAUFForm"
            << "/data/0" << QStringList{"imageUrl", "name",       "username",   "description",
                                        "type",     "created_at", "is_trashed", "title"};
        QTest::newRow("error body") << "/v1/nothing"
                                    << "" << QStringList{"message", "details"};
        QTest::newRow("error details") << "/v1/nothing"
                                       << "/details" << QStringList{"error", "message"};
    }

    void objectsHaveTheClientsKeysInOrder() {
        QFETCH(QString, path);
        QFETCH(QString, pointer);
        QFETCH(QStringList, keys);
        const auto body =
            nlohmann::ordered_json::parse(m_admin->get(path.toStdString()).body, nullptr, false);
        const auto& object = body.at(nlohmann::ordered_json::json_pointer(pointer.toStdString()));
        QStringList got;
        for (const auto& [key, value] : object.items())
            got << QString::fromStdString(key);
        QCOMPARE(got, keys);
    }

    void signInReplyHoldsTheToken() {
        m_server->addUser("shape", "USER", "pw");
        const auto reply =
            m_server->client().send("POST", "/v1/auth/login", {{"username", "shape"}, {"password", "pw"}});
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.json()["access_token"].is_string());
        QVERIFY(QString::fromStdString(reply.contentType).startsWith("application/json"));
    }
};

QTEST_GUILESS_MAIN(WireShapesTest)
#include "tst_wire_shapes.moc"
