#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/bundle_pdf_download.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/bundles/add_images_button_widget.h"
#include "presentation/views/bundles/archive_page.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_pictures_page.h"
#include "presentation/views/bundles/bundle_tag_widget.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/bundles/image_preview_page.h"
#include "presentation/views/bundles/picture_grid_widget.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "support/reference_server.h"
#include "support/top_dialog_content.h"
#include "support/sign_in_client.h"
#include "support/zip_contents.h"

#include <QBuffer>
#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

namespace {
constexpr int kServerWait = 20000;
// The report is drawn from full-size pictures; it takes longer than a list.
constexpr int kReportWait = 60000;

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int indexOf(const PictureGridWidget* grid, const QString& name) {
    for (int i = 0; i < grid->pictures().size(); ++i)
        if (grid->pictures().at(i).name == name)
            return i;
    return -1;
}

QStringList namesOf(const QList<PictureEntity>& pictures) {
    QStringList names;
    for (const PictureEntity& picture : pictures)
        names << picture.name;
    return names;
}

// The bodies the client sends. The manager notes addresses only; a byte body travels in a buffer
// that the manager parents to the reply, which it parents to itself -- so watching who is adopted
// shows every body as it goes out.
class SentBodies : public QObject {
public:
    explicit SentBodies(QNetworkAccessManager* manager) : m_manager(manager) { manager->installEventFilter(this); }

    QList<QByteArray> to(const QString& path) const {
        QList<QByteArray> bodies;
        for (const auto& [url, body] : m_sent)
            if (url.path() == path)
                bodies << body;
        return bodies;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded)
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (watched == m_manager) {
            // A reply, still being built: its body is adopted right after.
            child->installEventFilter(this);
        } else if (auto* buffer = qobject_cast<QBuffer*>(child)) {
            if (auto* reply = qobject_cast<QNetworkReply*>(watched))
                m_sent.append({reply->request().url(), buffer->data()});
        }
        return false;
    }

private:
    QObject* m_manager;
    QList<QPair<QUrl, QByteArray>> m_sent;
};

QStringList fileNamesIn(const QByteArray& body) {
    QStringList names;
    for (const QJsonValue& name : QJsonDocument::fromJson(body).object().value(QStringLiteral("file_name")).toArray())
        names << name.toString();
    return names;
}

// A picture as the server lists it, read without the client's own decoding.
struct ServerPicture {
    QString name;
    QString imageUrl;
    bool broke = false;
    bool solved = false;
};
} // namespace

// The bundle window against the reference server with its demo data: what it shows, what its
// actions send, and what the server holds afterwards.
class TestBundleWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    std::unique_ptr<SignInClient> client;
    std::unique_ptr<SentBodies> bodies;
    // The test's own line to the server, to check what it holds.
    QNetworkAccessManager direct;
    QString token;
    QStringList taken; // bundles a test changed already
    QTemporaryDir files;

    BundleController& bundles() { return ControllerRegistry::instance().get<BundleController>(); }
    int sentTo(const QString& path) { return int(client->network().urlsTo(path).size()); }

    QUrl address(const QString& path) const {
        QUrl url(server->baseUrl());
        url.setPath(path);
        return url;
    }
    // The reply's body, or a null array with `status` set when the server did not answer 2xx.
    QByteArray fetch(QNetworkRequest request, const QByteArray& body = {}, int* status = nullptr) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        std::unique_ptr<QNetworkReply> reply;
        if (body.isEmpty()) {
            reply.reset(direct.get(request));
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            reply.reset(direct.post(request, body));
        }
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kServerWait))
            return {};
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status)
            *status = code;
        return code / 100 == 2 ? reply->readAll() : QByteArray();
    }
    QByteArray bytesAt(const QString& imageUrl) { return fetch(QNetworkRequest(QUrl(imageUrl))); }
    // The bundle's pictures as the server lists them, in upload order.
    QList<ServerPicture> serverPictures(const QString& bundleName, bool archived = false, int* status = nullptr) {
        QUrl url = address(QStringLiteral("/v1/bundle/") + bundleName);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("all"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("filter"), archived ? QStringLiteral(R"({"is_trashed":true})")
                                                              : QStringLiteral(R"({"is_trashed":false})"));
        url.setQuery(query);
        QList<ServerPicture> pictures;
        const QJsonArray data = QJsonDocument::fromJson(fetch(QNetworkRequest(url), {}, status))
                                    .object()
                                    .value(QStringLiteral("data"))
                                    .toArray();
        for (const QJsonValue& value : data) {
            const QJsonObject picture = value.toObject();
            pictures.append({picture.value(QStringLiteral("name")).toString(),
                             picture.value(QStringLiteral("imageUrl")).toString(),
                             picture.value(QStringLiteral("broke")).toBool(),
                             picture.value(QStringLiteral("is_solved")).toBool()});
        }
        return pictures;
    }
    QStringList serverNames(const QString& bundleName, bool archived = false) {
        QStringList names;
        for (const ServerPicture& picture : serverPictures(bundleName, archived))
            names << picture.name;
        return names;
    }
    static QList<ServerPicture> openBroken(const QList<ServerPicture>& pictures) {
        QList<ServerPicture> open;
        for (const ServerPicture& picture : pictures)
            if (picture.broke && !picture.solved)
                open << picture;
        return open;
    }

    // Signs in as the supervisor and goes to the reports, as a user does.
    BundlesPage* reportsPage() {
        client->typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        if (!QTest::qWaitFor([&] { return client->homePage() != nullptr; }, kServerWait))
            return nullptr;
        client->homePage()->selectSection(HomeSections::pictures);
        auto* page = qobject_cast<BundlesPage*>(client->homePage()->currentPage());
        if (!page || !QTest::qWaitFor([&] { return !bundles().infinitePagination().items.get().isEmpty(); },
                                      kServerWait))
            return nullptr;
        return page;
    }
    // A listed bundle no other test changed that `fits`, given the server's pictures of it.
    BundleEntity pick(const std::function<bool(const BundleEntity&, const QList<ServerPicture>&)>& fits) {
        const QList<BundleEntity> listed = bundles().infinitePagination().items.get();
        for (const BundleEntity& bundle : listed) {
            if (taken.contains(bundle.name) || bundle.name.contains(QLatin1Char('/')))
                continue;
            if (fits(bundle, serverPictures(bundle.name))) {
                taken << bundle.name;
                return bundle;
            }
        }
        return {};
    }
    // Opens the bundle from its tile and waits for its pictures.
    BundlePicturesPage* open(BundlesPage* page, const BundleEntity& bundle, qsizetype pictureCount) {
        page->actions()->open(bundle);
        auto* window = test_support::topDialogContent<BundlePicturesPage>();
        if (!window || !QTest::qWaitFor([&] { return window->grid()->pictures().size() == pictureCount; }, kServerWait))
            return nullptr;
        return window;
    }
    bool confirmArchive(BundlePicturesPage* window) {
        DeleteConfirmWidget* confirm = window->confirmation();
        if (!confirm)
            return false;
        click(confirm->deleteButton());
        return QTest::qWaitFor([&] { return window->confirmation() == nullptr; }, kServerWait);
    }
    QString pngFile(const QString& name, QColor colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = files.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }

private Q_SLOTS:
    // One server for every test: its demo data takes a while to make.
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        QVERIFY(files.isValid());
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        server = ReferenceServer::demoWithSupervisor();
        QVERIFY2(server->start(240000), qPrintable(server->errorString()));
        token = server->accessToken(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QVERIFY(!token.isEmpty());
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
        bodies = std::make_unique<SentBodies>(&client->network());
    }
    void cleanup() {
        FileUtils::setImagePicker({});
        FileUtils::setFolderPicker({});
        client.reset();
        bodies.reset();
    }

    void brokenPicturesAreShownAndSolved() {
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        const BundleEntity bundle = pick([](const BundleEntity& b, const QList<ServerPicture>& pictures) {
            return b.showsBroken() && openBroken(pictures).size() >= 2 && pictures.size() <= 12;
        });
        QVERIFY2(!bundle.name.isEmpty(), "no bundle with two open broken pictures among the newest");
        const QList<ServerPicture> onServer = serverPictures(bundle.name);
        BundlePicturesPage* window = open(page, bundle, onServer.size());
        QVERIFY(window);

        // The tiles are the server's pictures, in its order, with their states.
        const QList<PictureEntity>& shown = window->grid()->pictures();
        for (int i = 0; i < onServer.size(); ++i) {
            QCOMPARE(shown.at(i).name, onServer.at(i).name);
            QCOMPARE(shown.at(i).imageUrl, onServer.at(i).imageUrl);
            QCOMPARE(shown.at(i).isBroken(), onServer.at(i).broke && !onServer.at(i).solved);
        }
        QVERIFY(!window->solveButton()->isHidden());

        // One picture, from its preview.
        const QString first = openBroken(onServer).first().name;
        window->openPreview(indexOf(window->grid(), first));
        auto* preview = test_support::topDialogContent<ImagePreviewPage>();
        QVERIFY(preview);
        QCOMPARE(preview->currentPosition(), indexOf(window->grid(), first));
        preview->solveCurrent();
        QTRY_VERIFY_WITH_TIMEOUT(!test_support::topDialogContent<ImagePreviewPage>(), kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(window->grid()->pictures().at(indexOf(window->grid(), first)).isSolvedBroken(),
                                 kServerWait);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle/solve/%1/%2").arg(bundle.name, first)), 1);
        const QList<ServerPicture> afterOne = serverPictures(bundle.name);
        QCOMPARE(openBroken(afterOne).size(), openBroken(onServer).size() - 1);
        for (const ServerPicture& still : openBroken(afterOne))
            QVERIFY(still.name != first);
        // The bundle is still open: its solve stays offered.
        QVERIFY(!window->solveButton()->isHidden());

        // The rest at once.
        window->solveBundle();
        QTRY_VERIFY_WITH_TIMEOUT(window->solveButton()->isHidden(), kServerWait);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle/solve/%1").arg(bundle.name)), 1);
        QVERIFY(openBroken(serverPictures(bundle.name)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(window->grid()->pictures().cbegin(), window->grid()->pictures().cend(),
                                              [](const PictureEntity& p) { return p.isBroken(); }),
                                 kServerWait);
    }

    void picturesAreArchivedAndRestoredInOneRequestEach() {
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        const BundleEntity bundle = pick([](const BundleEntity&, const QList<ServerPicture>& pictures) {
            return pictures.size() >= 5 && pictures.size() <= 12;
        });
        QVERIFY2(!bundle.name.isEmpty(), "no bundle with five to twelve pictures among the newest");
        const QStringList before = serverNames(bundle.name);
        const QStringList archivedBefore = serverNames(bundle.name, true);
        BundlePicturesPage* window = open(page, bundle, before.size());
        QVERIFY(window);
        const QString trashPath = QStringLiteral("/v1/trash/") + bundle.name;

        // One picture, by its close button's question.
        const QString single = before.at(1);
        window->askToArchive(indexOf(window->grid(), single));
        QVERIFY(confirmArchive(window));
        QTRY_COMPARE_WITH_TIMEOUT(window->grid()->pictures().size(), before.size() - 1, kServerWait);
        QCOMPARE(bodies->to(trashPath).size(), 1);
        QCOMPARE(fileNamesIn(bodies->to(trashPath).first()), QStringList{single});
        QVERIFY(!serverNames(bundle.name).contains(single));
        QVERIFY(serverNames(bundle.name, true).contains(single));

        // Two marked ones, later one first: both go in one request.
        const QString later = before.at(3);
        const QString earlier = before.at(2);
        window->grid()->toggle(indexOf(window->grid(), later));
        window->grid()->toggle(indexOf(window->grid(), earlier));
        QCOMPARE(window->grid()->selection().names(), (QStringList{later, earlier}));
        window->askToArchive(indexOf(window->grid(), later));
        QVERIFY(confirmArchive(window));
        QTRY_COMPARE_WITH_TIMEOUT(window->grid()->pictures().size(), before.size() - 3, kServerWait);
        QCOMPARE(bodies->to(trashPath).size(), 2);
        QStringList pair = fileNamesIn(bodies->to(trashPath).last());
        pair.sort();
        QStringList expectedPair{later, earlier};
        expectedPair.sort();
        QCOMPARE(pair, expectedPair);
        QVERIFY(window->grid()->selection().isEmpty());
        QStringList held = serverNames(bundle.name);
        for (const QString& name : {single, later, earlier})
            QVERIFY(!held.contains(name));
        QCOMPARE(serverNames(bundle.name, true).size(), archivedBefore.size() + 3);

        // From the archive, in the order marked.
        window->openArchive();
        auto* archive = test_support::topDialogContent<ArchivePage>();
        QVERIFY(archive);
        QTRY_COMPARE_WITH_TIMEOUT(archive->grid()->pictures().size(), archivedBefore.size() + 3, kServerWait);
        const QStringList marked{later, single, earlier};
        for (const QString& name : marked)
            archive->grid()->toggle(indexOf(archive->grid(), name));
        archive->restoreSelected();
        const QString restorePath = QStringLiteral("/v1/trash/restore/") + bundle.name;
        QTRY_COMPARE_WITH_TIMEOUT(window->grid()->pictures().size(), before.size(), kServerWait);
        QCOMPARE(bodies->to(restorePath).size(), 1);
        QCOMPARE(fileNamesIn(bodies->to(restorePath).first()), marked);
        QCOMPARE(serverNames(bundle.name), before);
        QCOMPARE(serverNames(bundle.name, true), archivedBefore);
        QCOMPARE(namesOf(window->grid()->pictures()), before);
    }

    void aBundleRenamedFromTheTitleIsSolvedUnderItsNewName() {
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        const BundleEntity bundle = pick([](const BundleEntity& b, const QList<ServerPicture>& pictures) {
            return b.showsBroken() && !openBroken(pictures).isEmpty() && pictures.size() <= 12;
        });
        QVERIFY2(!bundle.name.isEmpty(), "no open broken bundle among the newest");
        const QStringList pictures = serverNames(bundle.name);
        BundlePicturesPage* window = open(page, bundle, pictures.size());
        QVERIFY(window);

        const QString newName = bundle.name + QStringLiteral(" geprüft");
        window->renameFromTitle(newName);
        QTRY_COMPARE_WITH_TIMEOUT(window->bundleName(), newName, kServerWait);
        const QList<QByteArray> renames = bodies->to(QStringLiteral("/v1/bundle/") + bundle.name);
        QCOMPARE(renames.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(renames.first()).object().value(QStringLiteral("name")).toString(), newName);
        QCOMPARE(serverNames(newName), pictures);
        int status = 0;
        serverPictures(bundle.name, false, &status);
        QCOMPARE(status, 404);
        // The window shows the pictures under the new name at once, and a ZIP taken now holds them.
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(window->grid()->pictures()), pictures, kServerWait);
        QVERIFY(!window->figuresLabel()->text().startsWith(translate("open_broken_count").arg(0)));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString folder = out.path();
        FileUtils::setFolderPicker([folder](QWidget*) { return folder; });
        window->downloadZip();
        const QString zipPath = QDir(folder).filePath(newName + QStringLiteral(".zip"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(zipPath), kServerWait);
        FileUtils::setFolderPicker({});
        const test_support::ZipContents zip = test_support::ZipContents::read(zipPath);
        QVERIFY2(zip.error.isEmpty(), qPrintable(zip.error));
        QCOMPARE(zip.entries.size(), pictures.size());

        window->solveBundle();
        QTRY_VERIFY_WITH_TIMEOUT(window->solveButton()->isHidden(), kServerWait);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle/solve/") + newName), 1);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle/solve/") + bundle.name), 0);
        QVERIFY(openBroken(serverPictures(newName)).isEmpty());
        // The window goes on showing the bundle under its new name.
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(window->grid()->pictures()), pictures, kServerWait);
        taken << newName;
    }

    void picturesAddedByButtonAndDropReachTheServer() {
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        const BundleEntity bundle = pick([](const BundleEntity&, const QList<ServerPicture>& pictures) {
            return !pictures.isEmpty() && pictures.size() <= 12;
        });
        QVERIFY2(!bundle.name.isEmpty(), "no bundle with pictures among the newest");
        const QStringList before = serverNames(bundle.name);
        BundlePicturesPage* window = open(page, bundle, before.size());
        QVERIFY(window);

        const QStringList picked{pngFile(QStringLiteral("dock-north.png"), Qt::red),
                                 pngFile(QStringLiteral("dock-south.png"), Qt::green)};
        const QStringList dropped{pngFile(QStringLiteral("gate-east.png"), Qt::blue),
                                  pngFile(QStringLiteral("gate-west.png"), Qt::yellow)};
        FileUtils::setImagePicker([picked](QWidget*) { return picked; });
        const int uploadsBefore = sentTo(QStringLiteral("/v1/bundle"));
        click(window->addButton());
        QTRY_COMPARE_WITH_TIMEOUT(window->grid()->pictures().size(), before.size() + 2, kServerWait);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle")), uploadsBefore + 1);

        window->addFiles(dropped);
        QTRY_COMPARE_WITH_TIMEOUT(window->grid()->pictures().size(), before.size() + 4, kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(!window->addButton()->isUploading(), kServerWait);
        QCOMPARE(sentTo(QStringLiteral("/v1/bundle")), uploadsBefore + 2);

        // Held by the server after what was there, with the bytes of the files.
        const QList<ServerPicture> after = serverPictures(bundle.name);
        QCOMPARE(after.size(), before.size() + 4);
        const QStringList added{QStringLiteral("dock-north.png"), QStringLiteral("dock-south.png"),
                                QStringLiteral("gate-east.png"), QStringLiteral("gate-west.png")};
        const QStringList sources = picked + dropped;
        for (int i = 0; i < added.size(); ++i) {
            const ServerPicture& held = after.at(before.size() + i);
            QCOMPARE(held.name, added.at(i));
            QCOMPARE(bytesAt(held.imageUrl), fileBytes(sources.at(i)));
        }
        QCOMPARE(namesOf(window->grid()->pictures()).mid(before.size()), added);
    }

    void downloadsHoldWhatTheWindowShows() {
        BundlesPage* page = reportsPage();
        QVERIFY(page);
        const BundleEntity bundle = pick([](const BundleEntity& b, const QList<ServerPicture>& pictures) {
            return b.hasTrashed && pictures.size() >= 2 && pictures.size() <= 12;
        });
        QVERIFY2(!bundle.name.isEmpty(), "no bundle with archived pictures among the newest");
        const QList<ServerPicture> shown = serverPictures(bundle.name);
        const QStringList archived = serverNames(bundle.name, true);
        QVERIFY(!archived.isEmpty());
        BundlePicturesPage* window = open(page, bundle, shown.size());
        QVERIFY(window);

        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString folder = out.path();
        FileUtils::setFolderPicker([folder](QWidget*) { return folder; });

        window->downloadZip();
        const QString zipPath = QDir(folder).filePath(bundle.name + QStringLiteral(".zip"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(zipPath), kServerWait);
        const test_support::ZipContents zip = test_support::ZipContents::read(zipPath);
        QVERIFY2(zip.error.isEmpty(), qPrintable(zip.error));
        QCOMPARE(zip.entries.size(), shown.size());
        for (const ServerPicture& picture : shown) {
            const auto entry = std::find_if(zip.entries.cbegin(), zip.entries.cend(),
                                            [&](const auto& e) { return e.name == picture.name; });
            QVERIFY2(entry != zip.entries.cend(), qPrintable(picture.name));
            QCOMPARE(entry->bytes, bytesAt(picture.imageUrl));
        }
        for (const QString& name : archived)
            QVERIFY(!zip.names().contains(name));
        // The originals were asked for, not the tiles' thumbnails.
        for (const ServerPicture& picture : shown) {
            const QList<QUrl> asked = client->network().urlsTo(QUrl(picture.imageUrl).path());
            QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const QUrl& url) { return !url.hasQuery(); }));
        }

        window->downloadPdf();
        const QString pdfPath = QDir(folder).filePath(BundlePdfDownload::reportFileName(bundle.name));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdfPath), kReportWait);
        QVERIFY(fileBytes(pdfPath).startsWith("%PDF-"));
        QCOMPARE(sentTo(QStringLiteral("/v1/report/create/") + bundle.name), 1);

        // A second ZIP goes beside the first.
        const QByteArray firstZip = fileBytes(zipPath);
        window->downloadZip();
        const QString secondPath = QDir(folder).filePath(bundle.name + QStringLiteral(" (2).zip"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(secondPath), kServerWait);
        QCOMPARE(fileBytes(zipPath), firstZip);
        QCOMPARE(test_support::ZipContents::read(secondPath).names(), zip.names());
        // Nothing else was left in the folder.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3, kServerWait);
    }
};

QTEST_MAIN(TestBundleWindow)
#include "tst_bundle_window.moc"
