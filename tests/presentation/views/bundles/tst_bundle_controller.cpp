#include "core/service_registry.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_params_text.h"
#include "support/await_task.h"
#include "support/fake_bundle_repository.h"

#include <QLoggingCategory>
#include <QTest>

using bundle_test::describe;
using bundle_test::parse;

namespace {

// The URL is derived from the name, so picture("old") carries "/picture/old". getImages() builds
// its expected lists with this same function, which is why naming a picture is enough to compare
// whole entities there.
PictureEntity picture(const QString& name) {
    PictureEntity entity;
    entity.name = name;
    entity.imageUrl = QStringLiteral("/picture/") + name;
    return entity;
}

} // namespace

// The bundle controller over an in-memory repository: how the list filter is merged and what
// each operation sends and reports.
class TestBundleController : public QObject {
    Q_OBJECT
private:
    // Held by the test as well as installed in the registry, so that requests can be read back and
    // failures set up while the controller uses the same object.
    std::shared_ptr<FakeBundleRepository> repo;
    std::unique_ptr<BundleController> bundles;

    // Loading state of the paginated list. init() and run() poll it because list requests finish
    // asynchronously, after the call that started them has returned.
    bool idle() const { return !bundles->infinitePagination().isLoading.get(); }

    // One step of a table, written "<action>[:<argument>]".
    void run(const QString& step) {
        // Splits at the first colon only: "filter:search=tree broken" gives "filter" and
        // "search=tree broken", and a later colon would stay in the argument. A step without a
        // colon, such as "refresh", gets an empty argument.
        const QString action = step.section(u':', 0, 0);
        const QString argument = step.section(u':', 1);
        if (action == u"filter") {
            bundles->filterBundles(parse(argument));
        } else if (action == u"filterReset") {
            // The second argument is the reset flag. It decides what happens to a broken condition
            // missing from the argument: kept without the flag, dropped with it.
            bundles->filterBundles(parse(argument), true);
        } else if (action == u"search") {
            bundles->submitSearch(argument);
        } else if (action == u"field") {
            bundles->onSearchFieldChanged(argument);
        } else if (action == u"refresh") {
            bundles->refreshBundles();
        } else {
            // A mistyped step name in a table has to fail the test; otherwise the step would do
            // nothing and the row would check a shorter sequence than it shows.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // The reload a step starts must be over before the next step runs, so that the recorded
        // requests follow the order of the steps. A step that starts no reload passes at once.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false"));
        Localization::instance().init(nullptr);
        // rename() compares an error message with translate() and requires it to differ from its
        // key, so a language has to be in force before the tests run.
        Localization::instance().setLanguage(QStringLiteral("en"));
    }
    // Qt Test calls this before every data row, not just once per test function. The fake must be
    // in the registry before the controller is built, because construction already sends a list
    // request. Waiting for that request leaves exactly one entry in listFilters, the "+ 1" in the
    // later counts.
    void init() {
        ServiceRegistry::instance().reset();
        repo = FakeBundleRepository::install(ServiceRegistry::instance());
        bundles = std::make_unique<BundleController>(ServiceRegistry::instance());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    // Takes things down in the reverse order of init(): the controller goes while the registry it
    // was given is still filled, and the registry is emptied last.
    void cleanup() {
        bundles.reset();
        repo.reset();
        ServiceRegistry::instance().reset();
    }

    void firstPageAskedForAtConstruction() {
        QCOMPARE(repo->listPages.size(), 1);
        QCOMPARE(repo->listPages.first().currentPage, 1);
        // The page size is written out here, while filterMerging() compares with
        // BundleController::perPage. A change of that constant therefore shows up in this test
        // alone.
        QCOMPARE(repo->listPages.first().perPage, 50);
        QCOMPARE(describe(repo->listFilters.first()), QString());
        QCOMPARE(repo->listFilters.first().type, BundleType::reports);
    }

    // Each row lists steps and the one request expected after the last of them. Words absent from
    // the request text stand for conditions that must not be sent, so "search=tree broken" also
    // demands that days and counts are gone.
    void filterMerging_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("request");
        const QString full = QStringLiteral("days=2024-03-01..2024-03-05 count=3..9 broken");
        QTest::newRow("search keeps the applied conditions")
            << QStringList{QStringLiteral("filterReset:") + full, QStringLiteral("search:tree")}
            << QStringLiteral("search=tree ") + full;
        QTest::newRow("applying keeps the search")
            << QStringList{QStringLiteral("search:tree"), QStringLiteral("filterReset:") + full}
            << QStringLiteral("search=tree ") + full;
        QTest::newRow("refresh keeps everything")
            << QStringList{QStringLiteral("filter:search=tree ") + full, QStringLiteral("refresh")}
            << QStringLiteral("search=tree ") + full;
        // Without the reset flag, a missing search or broken condition means "keep the applied
        // one", whereas missing days and counts mean "remove them". The second step passes nothing
        // at all, and just the first two conditions survive.
        QTest::newRow("no search keeps the search and broken, drops days and counts")
            << QStringList{QStringLiteral("filter:search=tree ") + full, QStringLiteral("filter:")}
            << QStringLiteral("search=tree broken");
        // An empty search that is given differs from one that is left out: "search=" overwrites
        // "tree", while a bare "filter:" would have kept it.
        QTest::newRow("an empty search clears it")
            << QStringList{QStringLiteral("search:tree"), QStringLiteral("filter:search=")}
            << QStringLiteral("search=");
        // After a filter step the search is present even if nobody has searched, as an empty text.
        // The request sent at construction differs: firstPageAskedForAtConstruction() expects its
        // description to be empty.
        QTest::newRow("no search anywhere sends an empty one") << QStringList{QStringLiteral("filter:")}
                                                               << QStringLiteral("search=");
        // The counterpart of the row without a reset: "broken" is applied first, then left out of
        // a resetting filter, and here it does not carry over.
        QTest::newRow("reset drops an absent broken condition")
            << QStringList{QStringLiteral("filter:broken"), QStringLiteral("filterReset:count=1..2")}
            << QStringLiteral("search= count=1..2");
        QTest::newRow("a given broken condition survives the reset")
            << QStringList{QStringLiteral("filterReset:broken")} << QStringLiteral("search= broken");
        // Clearing the text field goes through onSearchFieldChanged(), which reloads with an empty
        // search but leaves days, counts and broken as they were applied.
        QTest::newRow("emptying the field drops only the search")
            << QStringList{QStringLiteral("filterReset:") + full, QStringLiteral("search:tree"),
                           QStringLiteral("field:")}
            << QStringLiteral("search= ") + full;
        QTest::newRow("a new search replaces the old one")
            << QStringList{QStringLiteral("search:tree"), QStringLiteral("search:rock")}
            << QStringLiteral("search=rock");
    }
    void filterMerging() {
        QFETCH(QStringList, steps);
        QFETCH(QString, request);
        for (const QString& step : steps)
            run(step);
        // One request per step plus the one from construction: the row with three steps must leave
        // four entries. A step that reloaded twice, or not at all, would be caught here even if
        // the last request were right.
        QCOMPARE(repo->listFilters.size(), steps.size() + 1);
        const GetBundlesParams sent = repo->listFilters.last();
        // The comparison is made on the parameters themselves; describe() supplies just the text
        // of the failure message.
        QVERIFY2(sent == parse(request), qPrintable(describe(sent)));
        // The controller must also remember what it sent, since later steps merge into these
        // parameters.
        QVERIFY(bundles->params() == sent);
        // Every reload starts over from the first page.
        QCOMPARE(repo->listPages.last().currentPage, 1);
        QCOMPARE(repo->listPages.last().perPage, BundleController::perPage);
    }

    // The "reloads" column leaves out the request made at construction. Unlike in filterMerging(),
    // it can be smaller than the number of steps, because some of these steps must not reach the
    // repository.
    void searchField_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("searchText");
        QTest::newRow("submitting searches") << QStringList{QStringLiteral("search:tree")} << 1 << true
                                             << QStringLiteral("tree");
        QTest::newRow("an empty submit is ignored") << QStringList{QStringLiteral("search:")} << 0 << false
                                                    << QString();
        // Three steps but one reload: submitting "tree" sends a request, while "tre" and "t" send
        // none. searchText keeps the submitted "tree", not what stands in the field.
        QTest::newRow("typing alone never reloads")
            << QStringList{QStringLiteral("search:tree"), QStringLiteral("field:tre"), QStringLiteral("field:t")}
            << 1 << true << QStringLiteral("tree");
        // Two reloads, one for the submit and one for ending the search. isSearching turns false,
        // yet searchText still holds "tree", so the flag and not the text tells whether a search
        // is on.
        QTest::newRow("an emptied field ends the search")
            << QStringList{QStringLiteral("search:tree"), QStringLiteral("field:")} << 2 << false
            << QStringLiteral("tree");
        // Emptying the field reloads only when a search is running; the row above has one to end,
        // this one has not.
        QTest::newRow("an empty field without a search does nothing") << QStringList{QStringLiteral("field:")} << 0
                                                                      << false << QString();
    }
    void searchField() {
        QFETCH(QStringList, steps);
        QFETCH(int, reloads);
        QFETCH(bool, searching);
        QFETCH(QString, searchText);
        for (const QString& step : steps)
            run(step);
        QCOMPARE(repo->listFilters.size(), reloads + 1);
        QCOMPARE(bundles->isSearching.get(), searching);
        QCOMPARE(bundles->searchText, searchText);
    }

    // "operation" is the controller's method and "call" is what the fake records, beginning with
    // the repository method's name. The two can differ: deletePicture() arrives as
    // trashBundlePictures, and restoring one picture or several uses the same repository call. For
    // saveBundle the record shows bare file names, so "/tmp/x/a.png" appears as "a.png".
    void yesNoOperations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("refused");
        const QList<std::pair<QString, QString>> operations{
            {QStringLiteral("deleteBundle"), QStringLiteral("deleteBundle b1")},
            {QStringLiteral("solveBundle"), QStringLiteral("solveBundle b1")},
            {QStringLiteral("solveBundlePicture"), QStringLiteral("solveBundlePicture b1 p1")},
            {QStringLiteral("deletePicture"), QStringLiteral("trashBundlePictures b1 p1")},
            {QStringLiteral("restorePicture"), QStringLiteral("restoreTrashedBundlePictures b1 p1")},
            {QStringLiteral("restorePictures"), QStringLiteral("restoreTrashedBundlePictures b1 p1,p2")},
            {QStringLiteral("savePicturesToBundle"), QStringLiteral("saveBundle b1 [a.png,b.png]")}};
        // Seven operations with two outcomes each give fourteen rows, all run by the same test
        // body.
        for (const auto& [operation, call] : operations) {
            QTest::addRow("%s accepted", qPrintable(operation)) << operation << call << false;
            QTest::addRow("%s refused", qPrintable(operation)) << operation << call << true;
        }
    }
    void yesNoOperations() {
        QFETCH(QString, operation);
        QFETCH(QString, call);
        QFETCH(bool, refused);
        // The first word of the expected call is the repository method to fail:
        // "trashBundlePictures b1 p1" yields "trashBundlePictures".
        if (refused)
            repo->failing << call.section(u' ', 0, 0);
        // A search is applied first so that the filter is not the initial one. An operation that
        // put the filter back to its defaults would then differ from "before".
        bundles->submitSearch(QStringLiteral("tree"));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        const GetBundlesParams before = bundles->params();
        const int listRequests = repo->listFilters.size();
        const QString b1 = QStringLiteral("b1");
        // Starting from false makes an operation name that matches no branch fail its accepted
        // row, where true is expected.
        bool answer = false;
        if (operation == u"deleteBundle")
            answer = test_support::awaitTask(bundles->deleteBundle(b1));
        else if (operation == u"solveBundle")
            answer = test_support::awaitTask(bundles->solveBundle(b1));
        else if (operation == u"solveBundlePicture")
            answer = test_support::awaitTask(bundles->solveBundlePicture(b1, QStringLiteral("p1")));
        else if (operation == u"deletePicture")
            answer = test_support::awaitTask(bundles->deletePicture(b1, QStringLiteral("p1")));
        else if (operation == u"restorePicture")
            answer = test_support::awaitTask(bundles->restorePicture(b1, QStringLiteral("p1")));
        else if (operation == u"restorePictures")
            answer = test_support::awaitTask(bundles->restorePictures(b1, {QStringLiteral("p1"), QStringLiteral("p2")}));
        else if (operation == u"savePicturesToBundle")
            answer = test_support::awaitTask(bundles->savePicturesToBundle(
                b1, {QStringLiteral("/tmp/x/a.png"), QStringLiteral("/tmp/y/b.png")}));
        QCOMPARE(answer, !refused);
        // Checked in refused rows too: the refusal has to come from the repository after the right
        // call was made.
        QCOMPARE(repo->calls.last(), call);
        // The operations report only; the list and its filter are the caller's to reload.
        QCOMPARE(repo->listFilters.size(), listRequests);
        QVERIFY(bundles->params() == before);
        QVERIFY(bundles->bundleImages.get().isEmpty());
    }

    // The files are deliberately not in alphabetical order, z before a, so sorting them on the way
    // would fail the comparison. An empty string is the answer for success; a failed upload
    // answers with a message key.
    void uploadSendsFilesInOrder() {
        const QStringList files{QStringLiteral("/data/z.jpg"), QStringLiteral("/data/a.jpg"),
                                QStringLiteral("/other/m.png")};
        QCOMPARE(test_support::awaitTask(bundles->uploadPictures(QStringLiteral("new"), files)), QString());
        QCOMPARE(repo->uploads.size(), 1);
        const BundleModel sent = repo->uploads.first();
        QCOMPARE(sent.name, QStringLiteral("new"));
        QCOMPARE(sent.files, (QList<FileModel>{{files.at(0)}, {files.at(1)}, {files.at(2)}}));
        QCOMPARE(sent.type, std::optional<BundleType>(BundleType::reports));
    }

    void uploadFailureGivesKey_data() {
        QTest::addColumn<QString>("serverKey");
        QTest::addColumn<QString>("shownKey");
        QTest::newRow("the server's key") << QStringLiteral("apiError_bundle_not_found")
                                          << QStringLiteral("apiError_bundle_not_found");
        // When the server gives no key, the controller falls back to the general one, so a failure
        // never comes back as the empty string that means success.
        QTest::newRow("no key from the server") << QString() << QStringLiteral("something_went_wrong");
    }
    void uploadFailureGivesKey() {
        QFETCH(QString, serverKey);
        QFETCH(QString, shownKey);
        // Both calls of this test end in the repository's saveBundle, so this one entry fails them
        // both: uploadPictures() answers with a key and savePicturesToBundle() with false.
        repo->failing << QStringLiteral("saveBundle");
        repo->failureKey = serverKey;
        const QString key =
            test_support::awaitTask(bundles->uploadPictures(QStringLiteral("b1"), {QStringLiteral("/a.png")}));
        QCOMPARE(key, shownKey);
        QVERIFY(!test_support::awaitTask(bundles->savePicturesToBundle(QStringLiteral("b1"), {QStringLiteral("/a.png")})));
    }

    void uploadPassesItsTransferAndAStopGivesAKey() {
        auto transfer = std::make_shared<TransferControl>();
        // The gate is shut before the upload starts and opened after the checks, so the awaited
        // answer has to come from the cancel and not from a completed upload.
        repo->gate.shut();
        QCoro::Task<QString> upload =
            bundles->uploadPictures(QStringLiteral("b1"), {QStringLiteral("/a.png")}, transfer);
        transfer->cancel();
        QCOMPARE(test_support::awaitTask(std::move(upload)), QStringLiteral("something_went_wrong"));
        // Shared pointers compare by address, so this proves that the repository got the caller's
        // own transfer object and not another one in its place.
        QCOMPARE(repo->uploadTransfers, QList<std::shared_ptr<TransferControl>>{transfer});
        repo->gate.open();
    }

    void getImages_data() {
        QTest::addColumn<bool>("trashed");
        QTest::addColumn<bool>("fails");
        QTest::newRow("pictures stored") << false << false;
        QTest::newRow("archive stored") << true << false;
        QTest::newRow("pictures kept on failure") << false << true;
        QTest::newRow("archive kept on failure") << true << true;
    }
    void getImages() {
        QFETCH(bool, trashed);
        QFETCH(bool, fails);
        const QString b1 = QStringLiteral("b1");
        // A reference into the fake, so the later assignment to server[b1] changes what the next
        // load returns.
        auto& server = trashed ? repo->trashedPictures : repo->pictures;
        server[b1] = {picture(QStringLiteral("old"))};
        server[QStringLiteral("b2")] = {picture(QStringLiteral("other"))};
        test_support::awaitTask(bundles->getImages(b1, trashed));
        // A second bundle is loaded so that the reload of b1 can be shown to replace its own entry
        // and leave that of b2 alone.
        test_support::awaitTask(bundles->getImages(QStringLiteral("b2"), trashed));
        server[b1] = {picture(QStringLiteral("new1")), picture(QStringLiteral("new2"))};
        // The failure is set after the first two loads. "old" is therefore already stored for b1,
        // and a failed reload has something to keep.
        if (fails)
            repo->failing << QStringLiteral("getBundlePictures");
        test_support::awaitTask(bundles->getImages(b1, trashed));

        QCOMPARE(repo->calls.last(), QStringLiteral("getBundlePictures b1 ") +
                                         (trashed ? QStringLiteral("true") : QStringLiteral("false")));
        const auto& stored = trashed ? bundles->trashedImages.get() : bundles->bundleImages.get();
        // Pictures and archive are stored in separate maps; a load may fill just the one chosen by
        // "trashed", so the other is still empty after three loads.
        const auto& untouched = trashed ? bundles->bundleImages.get() : bundles->trashedImages.get();
        QVERIFY(untouched.isEmpty());
        const QList<PictureEntity> expected =
            fails ? QList<PictureEntity>{picture(QStringLiteral("old"))} : server.value(b1);
        QCOMPARE(stored.value(b1), expected);
        QCOMPARE(stored.value(QStringLiteral("b2")), QList<PictureEntity>{picture(QStringLiteral("other"))});
    }

    // Two loads of one list on their way at once: whatever order the answers come in, the one
    // asked for last decides. Loads of other lists (the archive, another bundle) do not count.
    void overlappingLoadsKeepTheLatest_data() {
        QTest::addColumn<bool>("newerAnswersFirst");
        QTest::addColumn<bool>("newerFails");
        QTest::addColumn<bool>("otherList");
        QTest::addColumn<QString>("expected");
        QTest::newRow("newer answers first") << true << false << false << "newer";
        QTest::newRow("older answers first") << false << false << false << "newer";
        QTest::newRow("newer refused, older late") << true << true << false << "before";
        QTest::newRow("the other load is the archive") << true << false << true << "older";
    }
    void overlappingLoadsKeepTheLatest() {
        QFETCH(bool, newerAnswersFirst);
        QFETCH(bool, newerFails);
        QFETCH(bool, otherList);
        QFETCH(QString, expected);
        const QString b1 = QStringLiteral("b1");
        repo->pictures[b1] = {picture(QStringLiteral("before"))};
        test_support::awaitTask(bundles->getImages(b1));

        const auto older = std::make_shared<Gate>();
        const auto newer = std::make_shared<Gate>();
        older->shut();
        newer->shut();
        repo->pictureGates = {older, newer};
        QCoro::Task<> first = bundles->getImages(b1);
        QCoro::Task<> second = bundles->getImages(b1, otherList);
        // Each answer carries what the server holds when it is let through.
        const auto answer = [&](const std::shared_ptr<Gate>& gate, const QString& name, bool fails) {
            repo->pictures[b1] = {picture(name)};
            repo->trashedPictures[b1] = {picture(name)};
            if (fails)
                repo->failing << QStringLiteral("getBundlePictures");
            else
                repo->failing.clear();
            gate->open();
        };
        if (newerAnswersFirst) {
            answer(newer, QStringLiteral("newer"), newerFails);
            test_support::awaitTask(std::move(second));
            answer(older, QStringLiteral("older"), false);
            test_support::awaitTask(std::move(first));
        } else {
            answer(older, QStringLiteral("older"), false);
            test_support::awaitTask(std::move(first));
            answer(newer, QStringLiteral("newer"), newerFails);
            test_support::awaitTask(std::move(second));
        }
        QCOMPARE(bundles->bundleImages.get().value(b1), QList<PictureEntity>{picture(expected)});
        if (otherList)
            QCOMPARE(bundles->trashedImages.get().value(b1), QList<PictureEntity>{picture(QStringLiteral("newer"))});
    }

    void rename_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("serverKey");
        QTest::addColumn<QString>("shownKey");
        QTest::newRow("accepted") << false << QString() << QString();
        QTest::newRow("refused with a key") << true << QStringLiteral("apiError_bundle_not_found")
                                            << QStringLiteral("apiError_bundle_not_found");
        QTest::newRow("refused without a key") << true << QString() << QStringLiteral("something_went_wrong");
    }
    void rename() {
        QFETCH(bool, fails);
        QFETCH(QString, serverKey);
        QFETCH(QString, shownKey);
        if (fails)
            repo->failing << QStringLiteral("renameBundle");
        repo->failureKey = serverKey;
        QStringList errors;
        int successes = 0;
        // The outcome arrives through the two callbacks, which write to locals by reference. The
        // task is awaited in the same statement, before those locals are read.
        test_support::awaitTask(bundles->renameBundle(
            QStringLiteral("old"), QStringLiteral("new"), [&errors](const QString& message) { errors << message; },
            [&successes] { ++successes; }));
        QCOMPARE(repo->calls.last(), QStringLiteral("renameBundle old -> new"));
        // Counting instead of setting a flag also catches a success callback that runs twice, or
        // one that runs after a refusal.
        QCOMPARE(successes, fails ? 0 : 1);
        if (!fails) {
            QVERIFY(errors.isEmpty());
            return;
        }
        // Comparing the whole list requires exactly one error message.
        QCOMPARE(errors, QStringList{translate(shownKey)});
        // The callback gets the text the user reads, not the key.
        QVERIFY(errors.first() != shownKey);
    }
};

// The controller needs an event loop but no widgets, so the test runs on a QCoreApplication. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBundleController)
#include "tst_bundle_controller.moc"
