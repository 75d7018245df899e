#include "core/app_identity.h"
#include "core/json.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/bundles_page.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/home/home_sections.h"
#include "presentation/views/update/update_window_opener.h"
#include "presentation/views/users/users_list_widget.h"
#include "presentation/views/users/users_page.h"
#include "support/fault_matrix.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMutex>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Serves as both the program's version and the version in the published feed. Being equal, they
// give a working check nothing newer to offer.
const QString kRunning = QStringLiteral("1.4.1");

// The update check fails quietly; its warnings in the log are how a failed check is told from a
// successful one.
QMutex logMutex;
// Guarded by logMutex, because Qt calls the message handler on whichever thread logs.
int updateWarnings = 0;
QtMessageHandler previousHandler = nullptr;
void countUpdateWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The category is a C string that may be null, so it is tested first. QByteArray then compares
    // the text rather than the pointers.
    if (type >= QtWarningMsg && context.category && QByteArray(context.category) == "zelmo.update") {
        QMutexLocker lock(&logMutex);
        ++updateWarnings;
    }
    // Passing the message on keeps it in the test output. The lock has already been released with
    // the block above, so a handler that logs in turn cannot deadlock on it.
    if (previousHandler)
        previousHandler(type, context, message);
}
int updateWarningCount() {
    QMutexLocker lock(&logMutex);
    return updateWarnings;
}

// A null widget is ignored, so a missing button shows up as an outcome that never comes instead of
// a crash.
void click(QWidget* widget) {
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Sign-in, the users page, the bundles page and the update check, each against every fault.
class TestNetworkFaultsHome : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FaultMatrix> matrix;
    const NetworkTimeouts limits = FaultMatrix::shortLimits();

    SignInClient& client() { return matrix->client(); }
    // Gives null when the section holds a page of another type, which listPage() checks for.
    template <typename Page> Page* section(int index) {
        client().homePage()->selectSection(index);
        return qobject_cast<Page*>(client().homePage()->currentPage());
    }
    // A list page's refresh under fault, its failure placeholder, and its retry button.
    template <typename Page> FaultedFeature listPage(int index, const QString& path) {
        using State = typename std::remove_pointer_t<decltype(std::declval<Page&>().list())>::State;
        Page* page = section<Page>(index);
        FaultedFeature feature;
        feature.method = "GET";
        feature.path = path;
        // The list must have loaded once, so that the fault meets the refresh and not the first
        // load. If it has not, the feature goes back without an `act`, and callers test for just
        // that.
        if (!page || !QTest::qWaitFor([page] { return page->list()->state() == State::list; }, 20000))
            return feature;
        QPointer<Page> guarded(page);
        feature.act = [guarded] {
            if (guarded)
                click(guarded->appbar()->refreshButton());
        };
        feature.seen = [guarded]() -> std::optional<QString> {
            // Any state but failure counts as "no outcome yet", so a refresh still under way is
            // simply waited for.
            if (!guarded || guarded->list()->state() != State::failure)
                return std::nullopt;
            return guarded->list()->failurePlaceholder()->messageLabel()->text();
        };
        feature.retry = [guarded] {
            if (guarded)
                click(guarded->list()->failurePlaceholder()->retryButton());
        };
        // The list is in this state before the refresh too, so it means success only once a
        // failure has been seen.
        feature.succeeded = [guarded] { return guarded && guarded->list()->state() == State::list; };
        feature.hangLimit = limits.requests.receive;
        feature.dripLimit = limits.requests.total;
        return feature;
    }

    // Writes the file that updateCheck() requests, with the same build for both channels and no
    // changes. The QVERIFYs return from this helper alone. The feed is flushed when QFile closes
    // it at the end of the scope.
    void publishFeed() {
        const QString folder = matrix->server().dataDir() + QStringLiteral("/data/appcast");
        QVERIFY(QDir().mkpath(folder));
        const Json build{{"last_version", kRunning.toStdString()}, {"changes", Json::array()}};
        const Json document{{"test", build}, {"release", build}};
        QFile feed(folder + QStringLiteral("/versions.json"));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        feed.write(QByteArray::fromStdString(document.dump()));
    }

private Q_SLOTS:
    void initTestCase() {
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
        // Every failure here is meant; their stacks would only bury the figures.
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false\nzelmo.network=false"));
        AppIdentity::setCurrent(AppIdentity(kRunning, AppIdentity::Channel::test));
        previousHandler = qInstallMessageHandler(countUpdateWarnings);
        HomePage::updateCheckDelay = std::chrono::hours(1);
        matrix = std::make_unique<FaultMatrix>();
        QVERIFY2(matrix->start(ReferenceServer::demoWithSupervisor()), qPrintable(matrix->errorString()));
        publishFeed();
    }
    void cleanupTestCase() {
        matrix.reset();
        qInstallMessageHandler(previousHandler);
        HomePage::updateCheckDelay = std::chrono::milliseconds(2000);
    }
    void init() { QVERIFY(matrix->startClient()); }

    void signIn_data() { FaultMatrix::addFaultRows(); }
    void signIn() {
        QFETCH(NetworkFault, fault);
        FaultedFeature feature;
        feature.method = "POST";
        feature.path = QStringLiteral("/v1/auth/login");
        feature.act = [this] { client().typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1")); };
        // A reply that cannot be read is no refusal: the form only stops waiting.
        feature.quietOn = {NetworkFault::notJson};
        // An empty outcome alone does not end the wait: while the form is still loading it is held
        // back as nullopt. A form stuck in its waiting state therefore never counts as a quiet
        // end.
        feature.seen = [this, route = feature.path]() -> std::optional<QString> {
            const std::optional<QString> seen = matrix->quietOutcome(route);
            if (seen && seen->isEmpty() && client().loginPage() && client().loginPage()->isLoading())
                return std::nullopt;
            return seen;
        };
        // What was typed is still there: Enter again is the next try.
        feature.retry = [this] {
            QLineEdit* password = client().loginPage()->passwordField()->input()->lineEdit();
            // If either field has lost its text, the macro leaves the lambda before Enter is
            // pressed, and the test is marked as failed.
            QVERIFY(!password->text().isEmpty());
            QCOMPARE(client().loginPage()->usernameField()->input()->lineEdit()->text(), QStringLiteral("boss"));
            QTest::keyClick(password, Qt::Key_Return);
        };
        feature.succeeded = [this] { return client().homePage() != nullptr; };
        feature.hangLimit = limits.requests.receive;
        feature.dripLimit = limits.requests.total;
        matrix->run(feature, fault);
    }

    void usersPage_data() { FaultMatrix::addFaultRows(); }
    void usersPage() {
        QFETCH(NetworkFault, fault);
        // Signing in comes before run(), so only the list's own request meets the fault.
        QVERIFY(matrix->signIn());
        const FaultedFeature feature = listPage<UsersPage>(HomeSections::users, QStringLiteral("/v1/user"));
        QVERIFY2(feature.act, "the users page did not load");
        matrix->run(feature, fault);
    }

    void bundlesPage_data() { FaultMatrix::addFaultRows(); }
    void bundlesPage() {
        QFETCH(NetworkFault, fault);
        QVERIFY(matrix->signIn());
        // Takes the same steps as the users page with another section and route, so a change to
        // listPage() affects both tests.
        const FaultedFeature feature = listPage<BundlesPage>(HomeSections::pictures, QStringLiteral("/v1/bundle"));
        QVERIFY2(feature.act, "the bundles page did not load");
        matrix->run(feature, fault);
    }

    // Quiet by design: the window closes and the program goes on.
    void updateCheck_data() { FaultMatrix::addFaultRows(); }
    void updateCheck() {
        QFETCH(NetworkFault, fault);
        QVERIFY(matrix->signIn());
        // Shared because the three callbacks are stored as separate copies and must see the same
        // number, which `act` sets again each time it runs.
        auto warningsAtStart = std::make_shared<int>(updateWarningCount());
        FaultedFeature feature;
        feature.method = "GET";
        feature.path = QStringLiteral("/v1/file/appcast/versions.json");
        feature.quiet = true;
        feature.act = [warningsAtStart] {
            *warningsAtStart = updateWarningCount();
            UpdateWindowOpener::openOnce();
        };
        // Waits for the window to close, then lets any warning text win, then looks at the log.
        // With 2 warnings at the start, a count of 3 gives the empty text of a quiet failure,
        // while a count still at 2 gives "closed without a failure".
        feature.seen = [this, warningsAtStart]() -> std::optional<QString> {
            if (UpdateWindowOpener::isOpen())
                return std::nullopt;
            const QString text = client().warning();
            if (!text.isEmpty())
                return text;
            // Closed at once with nothing in the log would be a check that never ran.
            return updateWarningCount() > *warningsAtStart ? std::optional(QString()) : std::optional(QStringLiteral("closed without a failure"));
        };
        // The reverse of the quiet failure: closed, with no warning added since `act` last ran.
        // Warnings from an earlier try are already in the starting count.
        feature.succeeded = [warningsAtStart] {
            return !UpdateWindowOpener::isOpen() && updateWarningCount() == *warningsAtStart;
        };
        // Hang and drip share one figure, because the check is expected to end at its total limit
        // however the reply stalls.
        feature.hangLimit = limits.updates.total;
        feature.dripLimit = limits.updates.total;
        matrix->run(feature, fault);
    }
};

QTEST_MAIN(TestNetworkFaultsHome)
#include "tst_network_faults_home.moc"
