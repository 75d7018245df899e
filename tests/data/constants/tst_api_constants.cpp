#include "data/constants/api_constants.h"

#include <QSignalSpy>
#include <QTest>

// The catalogue reads its two server addresses from the environment when it is made.
class TestApiConstants : public QObject {
    Q_OBJECT
private:
    const QString local = QStringLiteral("http://192.168.1.5:7799");
    const QString publicServer = QStringLiteral("https://zelmo.example:7799");

    void useServers(const QString& localAddress, const QString& publicAddress) {
        qputenv("ZELMO_LOCAL_SERVER", localAddress.toUtf8());
        qputenv("ZELMO_PUBLIC_SERVER", publicAddress.toUtf8());
        ApiConstants::reset();
    }

private Q_SLOTS:
    void init() { useServers(local, publicServer); }
    void cleanup() {
        qunsetenv("ZELMO_LOCAL_SERVER");
        qunsetenv("ZELMO_PUBLIC_SERVER");
        ApiConstants::reset();
    }

    void relativeEndpoints_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const ApiConstants& c = apiConstants();
        QTest::newRow("login") << c.auth.loginEndpoint << "/auth/login";
        QTest::newRow("register") << c.auth.registerEndpoint << "/auth/register";
        QTest::newRow("profile") << c.user.getProfileEndpoint << "/user/profile";
        QTest::newRow("user") << c.user.userProfileEndpoint("42") << "/user/42";
        QTest::newRow("password") << c.user.updatePasswordEndpoint("42") << "/user/update/42";
        QTest::newRow("picture") << c.user.userPictureEndpoint("42") << "/user/picture/42";
        QTest::newRow("logout") << c.user.logoutEndpoint << "/user/logout";
        QTest::newRow("user list") << c.user.base << "/user";
        QTest::newRow("save bundle") << c.bundle.saveBundleEndpoint << "/bundle";
        QTest::newRow("bundle list") << c.bundle.base << "/bundle";
        QTest::newRow("get bundle") << c.bundle.getBundleEndpoint("Hall 3") << "/bundle/Hall%203";
        QTest::newRow("delete bundle") << c.bundle.deleteBundleEndpoint("a") << "/bundle/a";
        QTest::newRow("rename bundle") << c.bundle.renameBundleEndpoint("a") << "/bundle/a";
        QTest::newRow("solve bundle") << c.bundle.solveBundleEndpoint("a") << "/bundle/solve/a";
        QTest::newRow("solve picture")
            << c.bundle.solvePictureEndpoint("a", "p.jpg") << "/bundle/solve/a/p.jpg";
        QTest::newRow("workflows") << c.workflow.getAllWorkflowsEndpoint << "/workflow";
        QTest::newRow("get workflow") << c.workflow.getWorkflowEndpoint("w") << "/workflow/w";
        QTest::newRow("delete workflow") << c.workflow.deleteWorkflowEndpoint("w") << "/workflow/w";
        QTest::newRow("rename workflow") << c.workflow.renameWorkflowEndpoint("w") << "/workflow/w";
        QTest::newRow("describe step")
            << c.workflow.setDescriptionWorkflowEndpoint("w", "s.png") << "/workflow/w/s.png";
        QTest::newRow("sort workflow") << c.workflow.sortWorkflowEndpoint("w") << "/workflow/sort/w";
    }
    void relativeEndpoints() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // A name never adds, removes or cuts a segment, whatever it holds.
    void namesStayOneSegment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("segment");
        QTest::newRow("slash") << "2024/03 line"
                               << "2024%2F03%20line";
        QTest::newRow("percent") << "100%"
                                 << "100%25";
        QTest::newRow("query and fragment") << "a?b#c"
                                            << "a%3Fb%23c";
        QTest::newRow("backslash") << "a\\b"
                                   << "a%5Cb";
        QTest::newRow("unicode") << QStringLiteral("Šibenik") << "%C5%A0ibenik";
        QTest::newRow("unreserved kept") << "A-z_0.9~"
                                         << "A-z_0.9~";
    }
    void namesStayOneSegment() {
        QFETCH(QString, name);
        QFETCH(QString, segment);
        const ApiConstants& c = apiConstants();
        QCOMPARE(c.bundle.getBundleEndpoint(name), "/bundle/" + segment);
        QCOMPARE(c.bundle.solvePictureEndpoint(name, name), "/bundle/solve/" + segment + "/" + segment);
        QCOMPARE(c.workflow.setDescriptionWorkflowEndpoint(name, name),
                 "/workflow/" + segment + "/" + segment);
        QCOMPARE(c.user.userProfileEndpoint(name), "/user/" + segment);
        QCOMPARE(c.bundle.trashPicturesEndpoint(name), local + "/v1/trash/" + segment);
    }

    void addressFollowsTheLocalServerFlag() {
        ApiConstants& c = apiConstants();
        QVERIFY(c.isLocalServer());
        QCOMPARE(c.hostname(), local);
        QCOMPARE(c.versionedBase(), local + "/v1");
        QCOMPARE(c.bundle.trashPicturesEndpoint("b"), local + "/v1/trash/b");

        c.setLocalServer(false);
        QCOMPARE(c.hostname(), publicServer);
        QCOMPARE(c.versionedBase(), publicServer + "/v1");
        QCOMPARE(c.bundle.trashPicturesEndpoint("b"), publicServer + "/v1/trash/b");
        QCOMPARE(c.bundle.restorePicturesEndpoint("b"), publicServer + "/v1/trash/restore/b");
        QCOMPARE(c.bundle.downloadBundleEndpoint("b"), publicServer + "/v1/report/create/b");
        QCOMPARE(c.checklist.downloadChecklistEndpoint(), publicServer + "/v1/report/checklist");
    }

    // Built when asked for, not when the catalogue was made: a catalogue made while the local
    // server was in use sends checklists to the public server after the switch.
    void checklistEndpointFollowsTheServerInUse() {
        ApiConstants& c = apiConstants();
        QCOMPARE(c.checklist.downloadChecklistEndpoint(), local + "/v1/report/checklist");
        c.setLocalServer(false);
        QCOMPARE(c.checklist.downloadChecklistEndpoint(), publicServer + "/v1/report/checklist");
    }

    // What shows the server in use hears of the switch, once, and of nothing that moves no request.
    void theSwitchIsToldOnce() {
        ApiConstants& c = apiConstants();
        QSignalSpy changes(&c.hostnameChanges(), &ObservableBase::changed);
        c.setCustomHostname(QStringLiteral("http://elsewhere:1"));
        c.setLocalServer(true);
        QCOMPARE(changes.size(), 0);
        c.setLocalServer(false);
        QCOMPARE(changes.size(), 1);
        c.setLocalServer(false);
        QCOMPARE(changes.size(), 1);
    }

    void customHostnameMovesNothing() {
        ApiConstants& c = apiConstants();
        const QString trash = c.bundle.trashPicturesEndpoint("b");
        c.setCustomHostname(QStringLiteral("http://elsewhere:1"));
        QCOMPARE(c.customHostname(), QStringLiteral("http://elsewhere:1"));
        QCOMPARE(c.hostname(), local);
        QCOMPARE(c.versionedBase(), local + "/v1");
        QCOMPARE(c.bundle.trashPicturesEndpoint("b"), trash);
    }

    void builtInAddressesComeFromTheBuildUnlessOverridden() {
        cleanup();
        QCOMPARE(apiConstants().localServer(), QStringLiteral(ZELMO_LOCAL_SERVER_DEFAULT));
        QCOMPARE(apiConstants().publicServer(), QStringLiteral(ZELMO_PUBLIC_SERVER_DEFAULT));

        useServers("http://10.1.1.1:7799/", "");
        QCOMPARE(apiConstants().localServer(), QStringLiteral("http://10.1.1.1:7799"));
        QCOMPARE(apiConstants().publicServer(), QStringLiteral(ZELMO_PUBLIC_SERVER_DEFAULT));
        QCOMPARE(apiConstants().versionedBase(), QStringLiteral("http://10.1.1.1:7799/v1"));
    }

    void resetStartsAFreshCatalogueOnTheLocalServer() {
        apiConstants().setLocalServer(false);
        ApiConstants::reset();
        QVERIFY(apiConstants().isLocalServer());
    }
};

QTEST_GUILESS_MAIN(TestApiConstants)
#include "tst_api_constants.moc"
