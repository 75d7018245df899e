/*
 * Drives the home workspace through the controllers and pages the program itself uses, with a new
 * server and a new client for each test. A test signs in as the super administrator, acts, and
 * then checks the result from two sides: the requests the client's network recorded and what the
 * users list holds. Most steps are asynchronous, so a test waits for the state it needs before it
 * takes the next step. A message handler installed for the whole run collects the log lines, and
 * they are emptied before each test.
 */
#include "core/controller_registry.h"
#include "core/json.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/localization/lang_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/views/home/home_page.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/timer_model.h"
#include "presentation/views/users/edit_user_page.h"
#include "presentation/views/users/users_controller.h"
#include "presentation/views/users/users_page.h"
#include "support/reference_server.h"
#include "support/sign_in_client.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {
// The limit of one wait in milliseconds. The waits end as soon as their condition holds, so a
// generous value costs time only when a test fails.
constexpr int kServerWait = 20000;

// Every line the program logs while a test runs, to prove what never appears in it.
QMutex logMutex;
// Guarded by logMutex, because Qt may call the message handler from any thread that logs.
QStringList logLines;
QtMessageHandler previousHandler = nullptr;
// Keeps every message, debug ones included, but passes on only the others, so the test output
// stays short. The inner block gives up the mutex before the previous handler runs.
void keepLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker lock(&logMutex);
        logLines << message;
    }
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}

// Decodes percent escapes, so a filter sent as %7B%7D compares equal to {}. A key that is not in
// the query gives an empty string.
QString queryValue(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}
} // namespace

// The workspace of a super administrator against the real reference server: the users list's
// requests, creating a user and giving it a password, editing and deleting it, and a language
// chosen in one run that the next run speaks.
class TestHomeWorkspace : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ReferenceServer> server;
    // Built on a reference to the server, so it has to go before the server does.
    std::unique_ptr<SignInClient> client;

    UsersController& users() { return ControllerRegistry::instance().get<UsersController>(); }
    // The list grows over a run of the client: signing in causes the first request, and the tests
    // expect each further action to add exactly one.
    QList<QUrl> listRequests() { return client->network().urlsTo(QStringLiteral("/v1/user")); }
    // Waits for the home page and then for the first loaded users, so a test that follows can
    // count requests and look up accounts at once.
    void signIn() {
        client->typeCredentials(QStringLiteral("boss"), QStringLiteral("boss-pass-1"));
        QTRY_VERIFY_WITH_TIMEOUT(client->homePage(), kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(!users().infinitePagination().items.get().isEmpty(), kServerWait);
    }
    // A request of our own to the server, as another program would send it.
    int signInStatus(const QString& username, const QString& password) {
        // A manager of its own keeps this request out of the client's recorded ones.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server->baseUrl() + QStringLiteral("/v1/auth/login")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const Json body{{"username", username.toStdString()}, {"password", password.toStdString()}};
        QNetworkReply* reply = manager.post(request, QByteArray::fromStdString(body.dump()));
        QSignalSpy done(reply, &QNetworkReply::finished);
        // The wait runs the event loop that the reply needs to make progress. A timeout gives -1,
        // and a reply without any HTTP status gives 0, so neither can pass for 200.
        if (!done.wait(kServerWait))
            return -1;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }
    // Passing no user together with true opens the editor for a new account. The newest dialog is
    // expected last in the list; if its content is not an EditUserPage, the cast gives null.
    EditUserPage* openEditor(std::optional<UserEntity> user, bool isNewUser) {
        AppDialogs::openSimpleDialog(new EditUserPage(std::move(user), isNewUser));
        const auto dialogs = AppDialogs::openDialogs();
        return dialogs.isEmpty() ? nullptr : qobject_cast<EditUserPage*>(dialogs.last()->content());
    }
    // Returns a copy, which stays usable when the list reloads. An empty result can also mean that
    // a reload is under way, so callers wait for the name instead of looking once.
    std::optional<UserEntity> listed(const QString& name) {
        for (const UserEntity& user : users().infinitePagination().items.get())
            if (user.username == name)
                return user;
        return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() {
        // Turns on the program's own categories down to debug level, so the search for the
        // password also covers lines that are normally silent.
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.*=true"));
        previousHandler = qInstallMessageHandler(keepLine);
        if (ReferenceServer::binaryPath().isEmpty())
            QSKIP("this build has no reference server");
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init() {
        // Three accounts, which is the number of entries the first list request must bring. The
        // tests rely on these names and roles.
        server = std::make_unique<ReferenceServer>(QList<ReferenceServer::Account>{
            {QStringLiteral("boss"), QStringLiteral("SUPER_ADMIN"), QStringLiteral("boss-pass-1")},
            {QStringLiteral("mara"), QStringLiteral("ADMIN"), QStringLiteral("mara-pass-1")},
            {QStringLiteral("ivo"), QStringLiteral("USER"), QString()}});
        QVERIFY2(server->start(), qPrintable(server->errorString()));
        client = std::make_unique<SignInClient>(*server);
        QVERIFY(client->start());
        // Emptied last, so the lines logged while the server and client start do not count towards
        // the test.
        QMutexLocker lock(&logMutex);
        logLines.clear();
    }
    void cleanup() {
        client.reset();
        server.reset();
    }

    void theUsersListSendsEachFilterOnce() {
        signIn();
        QVERIFY(qobject_cast<UsersPage*>(client->homePage()->currentPage()));
        // Compared without waiting: signIn has already seen the loaded list, so a second request
        // here would mean that it was loaded twice.
        QCOMPARE(listRequests().size(), 1);
        const QUrl first = listRequests().first();
        QCOMPARE(queryValue(first, QStringLiteral("filter")), QStringLiteral("{}"));
        QCOMPARE(queryValue(first, QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(queryValue(first, QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(users().infinitePagination().items.get().size(), 3);

        users().search(QStringLiteral("ivo"));
        QTRY_COMPARE_WITH_TIMEOUT(listRequests().size(), 2, kServerWait);
        QCOMPARE(queryValue(listRequests().last(), QStringLiteral("search")), QStringLiteral("ivo"));
        // A request is counted when it is sent, so its answer needs a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(users().infinitePagination().items.get().size(), 1, kServerWait);

        users().chooseRoleRow(2); // admin, the search kept
        QTRY_COMPARE_WITH_TIMEOUT(listRequests().size(), 3, kServerWait);
        QCOMPARE(queryValue(listRequests().last(), QStringLiteral("filter")), QStringLiteral(R"({"role":"ADMIN"})"));
        QCOMPARE(queryValue(listRequests().last(), QStringLiteral("search")), QStringLiteral("ivo"));
        // The list can also be empty while a request is under way. Only after loading has ended
        // does an empty list show that ivo, a plain user, is no match for the admin role.
        QTRY_VERIFY_WITH_TIMEOUT(!users().infinitePagination().isLoading.get(), kServerWait);
        QVERIFY(users().infinitePagination().items.get().isEmpty());

        // Two movements of the slider: one request, once it has settled.
        users().moveActivityRange(0.4, 2.2);
        users().moveActivityRange(1.2, 4.7);
        QTRY_COMPARE_WITH_TIMEOUT(listRequests().size(), 4, kServerWait);
        const QString filter = queryValue(listRequests().last(), QStringLiteral("filter"));
        // Parsed instead of compared as text, because the two dates depend on the clock.
        const Json sent = Json::parse(filter.toStdString());
        QCOMPARE(QString::fromStdString(sent["role"].get<std::string>()), QStringLiteral("ADMIN"));
        QVERIFY(sent.contains("startDate") && sent.contains("endDate"));
        const QDateTime start = QDateTime::fromString(QString::fromStdString(sent["startDate"]), Qt::ISODateWithMs);
        const QDateTime end = QDateTime::fromString(QString::fromStdString(sent["endDate"]), Qt::ISODateWithMs);
        QVERIFY(qAbs(start.secsTo(QDateTime::currentDateTime().addDays(-30))) < 60);
        // The range must run from 30 days ago to one day ago plus an hour: at noon on a Friday the
        // end is 13:00 on Thursday. The minute of tolerance covers the time between building the
        // request and checking it.
        QVERIFY(qAbs(end.secsTo(QDateTime::currentDateTime().addDays(-1).addSecs(3600))) < 60);
        // The countdown is over, so nothing more comes of the two movements.
        QVERIFY(!users().sliderSettleTimer().isRunning());
        QCOMPARE(listRequests().size(), 4);

        // Only the dates may go. The exact comparison below shows that the role stays and no empty
        // date fields are sent.
        users().resetActivityFilter();
        QTRY_COMPARE_WITH_TIMEOUT(listRequests().size(), 5, kServerWait);
        QCOMPARE(queryValue(listRequests().last(), QStringLiteral("filter")), QStringLiteral(R"({"role":"ADMIN"})"));
        users().refresh();
        QTRY_COMPARE_WITH_TIMEOUT(listRequests().size(), 6, kServerWait);
        // Indexes 5 and 4 are the sixth and fifth requests: a refresh repeats the last query
        // unchanged, down to the order of its parameters.
        QCOMPARE(listRequests()[5].query(), listRequests()[4].query());
    }

    void aSupervisorCreatesAUserAndGivesItAPassword() {
        signIn();
        EditUserPage* editor = openEditor(std::nullopt, true);
        QVERIFY(editor);
        EditUserController* edit = editor->controller();
        edit->onUsernameEditButtonPress();
        edit->nameController()->setText(QStringLiteral("nika"));
        edit->onUsernameButtonTap();
        // The account must exist on the server before it has an id, and the password step needs
        // that id.
        QTRY_VERIFY_WITH_TIMEOUT(edit->userExists.get(), kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("nika")), kServerWait);
        const QString id = edit->editedId();
        QVERIFY(!id.isEmpty());
        QVERIFY(edit->offersNewPassword());

        edit->onRegeneratePasswordTap(id);
        QTRY_VERIFY_WITH_TIMEOUT(!edit->generatedPassword.get().isEmpty(), kServerWait);
        const QString password = edit->generatedPassword.get();
        // Checked without a wait, so the password must be on the clipboard by the time it is seen
        // in generatedPassword.
        QCOMPARE(QGuiApplication::clipboard()->text(), password);
        QVERIFY(edit->activeCoolDown(id));
        const QString firstText = edit->activeCoolDown(id)->text.get();
        // The text has to change within three seconds, which shows that the cool-down is counting
        // and not just displayed.
        QTRY_VERIFY_WITH_TIMEOUT(edit->activeCoolDown(id)->text.get() != firstText, 3000);

        // The password works on the server, and no log line ever held it.
        QCOMPARE(signInStatus(QStringLiteral("nika"), password), 200);
        // Held during the loop, since other threads may still be logging. The failure text leaves
        // the password out, so the test does not print it either.
        QMutexLocker lock(&logMutex);
        for (const QString& line : std::as_const(logLines))
            QVERIFY2(!line.contains(password), "the generated password reached the log");
    }

    void changesReachTheServerAndARefusalKeepsTheEditor() {
        signIn();
        const std::optional<UserEntity> ivo = listed(QStringLiteral("ivo"));
        QVERIFY(ivo);
        EditUserPage* editor = openEditor(ivo, false);
        EditUserController* edit = editor->controller();

        // A name that another account has: refused, shown, nothing lost.
        edit->onUsernameEditButtonPress();
        edit->nameController()->setText(QStringLiteral("mara"));
        edit->onUsernameEditButtonPress();
        editor->onApplyChangesPressed();
        QTRY_VERIFY_WITH_TIMEOUT(!client->warning().isEmpty(), kServerWait);
        // Compared through the translation key, so the check does not depend on the wording.
        QCOMPARE(client->warning(), translate("apiError_username_taken"));
        // The warning is a dialog too, so two open dialogs mean the warning and the editor below
        // it. Finishing the last one leads back to the editor.
        QVERIFY(AppDialogs::openDialogs().size() >= 2); // the editor is still open under it
        QCOMPARE(edit->nameController()->text(), QStringLiteral("mara"));
        AppDialogs::openDialogs().last()->finish();

        // Role and e-mail instead.
        edit->onUsernameEditButtonPress();
        // Puts the old name back first; otherwise the next attempt would send the refused one
        // again.
        edit->nameController()->setText(QStringLiteral("ivo"));
        edit->onUsernameEditButtonPress();
        edit->onEmailEditButtonPress();
        edit->emailController()->setText(QStringLiteral("ivo@zelmo.test"));
        edit->onEmailEditButtonPress();
        edit->onRolesTap(1); // ADMIN
        editor->onApplyChangesPressed();
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), kServerWait);
        // The first half guards the second: while the list reloads, ivo may be missing and there
        // is no role to read.
        QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("ivo")) && listed(QStringLiteral("ivo"))->role == UserRole::ADMIN,
                                 kServerWait);
        QTRY_VERIFY_WITH_TIMEOUT(!users().infinitePagination().isLoading.get(), kServerWait);
        QVERIFY(listed(QStringLiteral("ivo")));
        QCOMPARE(listed(QStringLiteral("ivo"))->email, std::optional<QString>(QStringLiteral("ivo@zelmo.test")));

        // A new picture.
        QTemporaryDir pictures;
        // The folder is deleted at the end of the test, so the file is still there while the
        // upload reads it.
        const QString file = pictures.filePath(QStringLiteral("ivo.png"));
        QImage face(48, 48, QImage::Format_RGB32);
        face.fill(Qt::darkCyan);
        QVERIFY(face.save(file));
        QTRY_VERIFY_WITH_TIMEOUT(!users().infinitePagination().isLoading.get(), kServerWait);
        // Opened with the entry from the reloaded list, so the editor starts from the role and
        // e-mail saved above.
        editor = openEditor(listed(QStringLiteral("ivo")), false);
        editor->controller()->onImagePicked(file);
        editor->onApplyChangesPressed();
        QTRY_VERIFY_WITH_TIMEOUT(AppDialogs::openDialogs().isEmpty(), kServerWait);
        // The list reloads (and is empty for a moment) before ivo comes back with the picture.
        QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("ivo")) && listed(QStringLiteral("ivo"))->profilePicture,
                                 kServerWait);

        // Deleting asks first, then the user is gone from the server's list.
        QTRY_VERIFY_WITH_TIMEOUT(!users().infinitePagination().isLoading.get(), kServerWait);
        QVERIFY(listed(QStringLiteral("ivo")));
        editor = openEditor(listed(QStringLiteral("ivo")), false);
        edit = editor->controller();
        editor->onDeletePressed();
        QTRY_VERIFY_WITH_TIMEOUT(editor->deleteConfirmation(), 2000);
        edit->onDeleteUserConfirmed(client->window());
        QTRY_VERIFY_WITH_TIMEOUT(!listed(QStringLiteral("ivo")), kServerWait);
        QVERIFY(client->auth().currentUser.get()); // somebody else was deleted
    }

    void theChosenLanguageIsSpokenAfterARestart() {
        signIn();
        auto& language = ControllerRegistry::instance().get<LanguageController>();
        language.onLanguageChange(LangUtils::appLanguages()[2]); // Croatian
        // The expected word comes straight from the Croatian table, so a changed translation does
        // not break the test.
        QCOMPARE(translate("users"),
                 QString::fromStdString(Localization::loadTable(QStringLiteral("hr"))["users"].get<std::string>()));
        QVERIFY(client->homePage()); // the workspace stays, in the new language

        QVERIFY(client->start()); // a new run, the same settings and session
        // No credentials are typed this time, so the home page can only come from the stored
        // session.
        QTRY_VERIFY_WITH_TIMEOUT(client->homePage(), kServerWait);
        QCOMPARE(Localization::instance().currentCode(), QStringLiteral("hr"));
        QCOMPARE(ControllerRegistry::instance().get<LanguageController>().currentLanguage.get().code, QStringLiteral("hr"));
        // Without this wait the loop could run over an empty list and check nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!client->network().requests().isEmpty(), kServerWait);
        for (const QNetworkRequest& request : client->network().requests())
            QCOMPARE(request.rawHeader("accept_language"), QByteArray("hr"));
    }
};

// The test needs a GUI application for its windows and the clipboard.
QTEST_MAIN(TestHomeWorkspace)
#include "tst_home_workspace.moc"
