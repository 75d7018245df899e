#include "core/controller_registry.h"
#include "core/json.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/media_file_list_widget.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "support/bundle_intake.h"
#include "support/desktop_drop.h"
#include "support/reference_server.h"
#include "support/top_dialog_content.h"
#include "support/sign_in_client.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {
// Milliseconds. The waiting macros return as soon as their condition holds, so a generous limit
// costs time only when a test fails.
constexpr int kServerWait = 20000;

// Percent escapes are decoded, so a filter sent as %7B%22type%22... compares equal to plain JSON
// text. A missing key gives an empty string, which fails the comparison.
QString queryValue(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

// The bundles of the workspace against the reference server with its demo data.
class TestBundlesWorkspace : public QObject {
    Q_OBJECT
private:
    // The client is built from *server, so the server has to outlive it. cleanup() drops the
    // client after each test, and members are destroyed in reverse order, which keeps the same
    // rule.
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;

    BundleController& bundles() { return ControllerRegistry::instance().get<BundleController>(); }
    QList<QUrl> listRequests() { return client->network().urlsTo(QStringLiteral("/v1/bundle")); }
    // Shared by the tests: the refused upload writes its front.png, back.png and notes.txt over
    // those of the test before it. The directory goes away with the test object.
    QTemporaryDir files;

    void signIn() {
        client->typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QTRY_VERIFY_WITH_TIMEOUT(client->homePage(), kServerWait);
    }
    // Gives the path of the saved picture, or an empty string when saving fails.
    QString picture(const QString& name, QColor colour) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = files.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
    QString textFile(const QString& name) {
        QFile file(files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("not a picture\n");
        // The file is closed when it goes out of scope, which flushes the text to disk before the
        // caller drops the path.
        return file.fileName();
    }
    // Searches only the items the controller has loaded, not the server. A fresh bundle can still
    // be found there because the list is sorted by updated_at, newest first, and so it belongs on
    // the first page.
    bool isListed(const QString& name) {
        for (const BundleEntity& bundle : bundles().infinitePagination().items.get())
            if (bundle.name == name)
                return true;
        return false;
    }
    // From the create tile to an intake window for `name`, with two pictures and a text file dropped.
    AddAndDropMediaWidget* intakeWithFiles(BundlesPage* page, const QString& name) {
        auto* intake = test_support::openBundleIntake(page, name);
        if (!intake)
            return nullptr;
        test_support::dropFiles(intake, {picture(QStringLiteral("front.png"), Qt::red), picture(QStringLiteral("back.png"), Qt::blue),
                           textFile(QStringLiteral("notes.txt"))});
        return intake;
    }

private Q_SLOTS:
    // One server for every test: its demo data takes a while to make.
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QVERIFY(files.isValid());
        // The refused upload is logged with its stack; that is expected here.
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        server = ReferenceServer::demoWithSupervisor();
        // Four minutes, as making the demo data is part of starting up.
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
    }
    void cleanup() { client.reset(); }

    void openingHomeLoadsTheFirstPageOfBundles() {
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(!bundles().infinitePagination().items.get().isEmpty(), kServerWait);
        // The items have arrived by now, so a count of 1 means that opening home asked for the
        // first page once and not twice.
        QCOMPARE(listRequests().size(), 1);
        const QUrl first = listRequests().first();
        // Compared as text, so spacing and key order count as well.
        QCOMPARE(queryValue(first, QStringLiteral("filter")), QStringLiteral(R"({"type":"reports"})"));
        QCOMPARE(queryValue(first, QStringLiteral("limit")), QStringLiteral("50"));
        QCOMPARE(queryValue(first, QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(queryValue(first, QStringLiteral("sortBy")), QStringLiteral("updated_at"));
        QCOMPARE(queryValue(first, QStringLiteral("order")), QStringLiteral("DESC"));
        // A full page: this needs at least 50 matching reports in the demo data. It also keeps the
        // order check below from passing on an empty list.
        QCOMPARE(bundles().infinitePagination().items.get().size(), 50);
        // Newest first, as the day groups expect.
        const QList<BundleEntity>& loaded = bundles().infinitePagination().items.get();
        for (qsizetype i = 1; i < loaded.size(); ++i)
            QVERIFY(loaded.at(i - 1).updatedAt >= loaded.at(i).updatedAt);
    }

    void aNewBundleIsMadeFromDroppedPicturesAndListed() {
        signIn();
        client->homePage()->selectSection(HomeSections::pictures);
        auto* page = qobject_cast<BundlesPage*>(client->homePage()->currentPage());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->list()->model()->rowCount() > 0, kServerWait);

        const QString name = QStringLiteral("Hall 7 intake");
        AddAndDropMediaWidget* intake = intakeWithFiles(page, name);
        QVERIFY(intake);
        QCOMPARE(intake->bundleName(), name);
        // The text file is left out, and the window says so.
        QCOMPARE(intake->files().size(), 2);
        QVERIFY(intake->leftOutLine()->isVisible());
        QVERIFY(intake->leftOutLine()->text().contains(QStringLiteral("notes.txt")));
        QVERIFY(!isListed(name));

        QTest::mouseClick(intake->uploadButton(), Qt::LeftButton, {}, intake->uploadButton()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(isListed(name), kServerWait);
        for (const BundleEntity& bundle : bundles().infinitePagination().items.get())
            if (bundle.name == name)
                QCOMPARE(bundle.count, 2);
    }

    void aRefusedUploadKeepsTheWindowAndItsFiles() {
        signIn();
        client->homePage()->selectSection(HomeSections::pictures);
        auto* page = qobject_cast<BundlesPage*>(client->homePage()->currentPage());
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->list()->model()->rowCount() > 0, kServerWait);

        // The server takes names of at most 200 characters.
        const QString name(201, QLatin1Char('x'));
        QPointer<AddAndDropMediaWidget> intake = intakeWithFiles(page, name);
        QVERIFY(intake);
        QTest::mouseClick(intake->uploadButton(), Qt::LeftButton, {}, intake->uploadButton()->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(client->warning(), translate("apiError_invalid_name"), kServerWait);
        QVERIFY(intake);
        QCOMPARE(intake->files().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(intake->uploadButton()->isEnabled(), kServerWait);
        QVERIFY(!isListed(name));
    }
};

QTEST_MAIN(TestBundlesWorkspace)
#include "tst_bundles_workspace.moc"
