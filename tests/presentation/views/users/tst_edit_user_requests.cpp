#include "edit_user_test_environment.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/views/home/child_expanded_button_widget.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/users/edit_field_button_widget.h"
#include "support/json_compare.h"
#include "support/multipart_body.h"

#include <QLineEdit>

using edit_user_test::Environment;
using edit_user_test::user;

namespace {
UserEntity ivo(std::optional<QString> email = QStringLiteral("ivo@zelmo.hr")) {
    UserEntity entity = user("7", "ivo", UserRole::USER, std::move(email));
    entity.profilePicture = QStringLiteral("/files/avatars/7.png");
    entity.lastActivity = QDateTime(QDate(2024, 3, 1), QTime(9, 30));
    entity.mobile = true;
    entity.appVersion = QStringLiteral("2.4.0");
    return entity;
}
} // namespace

// What the editor sends for each kind of change, and what it does when the server says no.
class TestEditUserRequests : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;

    EditUserPage* page() const { return env->page; }

    // The edits, as a person makes them: "name:<text>" and "email:<text>" (typed over the field
    // and confirmed; an emptied field stays in edit mode), "toggle:name" and "toggle:email" (the
    // field's button), "role:<index>", "picture" and "picture:cancel".
    void edit(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString value = step.section(u':', 1);
            if (step.startsWith(QLatin1String("toggle:"))) {
                (value == QLatin1String("name") ? page()->nameButton() : page()->emailButton())->click();
            } else if (step.startsWith(QLatin1String("name:")) || step.startsWith(QLatin1String("email:"))) {
                const bool isName = step.startsWith(QLatin1String("name:"));
                EditFieldButtonWidget* button = isName ? page()->nameButton() : page()->emailButton();
                QLineEdit* line = (isName ? page()->nameField() : page()->emailField())->lineEdit();
                button->click();
                line->selectAll();
                if (value.isEmpty())
                    QTest::keyClick(line, Qt::Key_Delete);
                else
                    QTest::keyClicks(line, value);
                // A name emptied on purpose stays in edit mode: confirming would put the old back.
                if (!value.isEmpty())
                    button->click();
            } else if (step.startsWith(QLatin1String("role:"))) {
                MainExpandedButtonWidget* chooser = page()->roleChooser();
                chooser->setFocus();
                QTest::keyClick(chooser, Qt::Key_Space);
                QVERIFY(page()->controller()->isRolesExpanded.get());
                chooser->childButtons().at(value.toInt())->click();
                QVERIFY(!page()->controller()->isRolesExpanded.get());
            } else if (step.startsWith(QLatin1String("picture"))) {
                env->pickerAnswer = value == QLatin1String("cancel") ? QString() : env->picture;
                page()->avatar()->cameraButton()->click();
            }
        }
    }
    void apply() { page()->applyButton()->click(); }

private Q_SLOTS:
    void init() {
        env = std::make_unique<Environment>();
        env->network().addReply("PUT", "/v1/user/7", CannedReply::json(200, Json::object()));
        env->network().addReply("POST", "/v1/user/picture/7", CannedReply::json(200, Json::object()));
    }
    void cleanup() { env.reset(); }

    void applySendsExactlyTheChange_data() {
        QTest::addColumn<bool>("hasEmail");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("body"); // empty: no PUT
        QTest::addColumn<bool>("upload");
        QTest::newRow("role") << true << QStringList{"role:1"}
                              << R"({"username":"ivo","email":"ivo@zelmo.hr","role":"ADMIN"})" << false;
        QTest::newRow("e-mail") << true << QStringList{"email:novi@zelmo.hr"}
                                << R"({"username":"ivo","email":"novi@zelmo.hr"})" << false;
        QTest::newRow("e-mail emptied") << true << QStringList{"email:"} << R"({"username":"ivo","email":""})"
                                        << false;
        QTest::newRow("e-mail stays empty") << false << QStringList{"role:0"}
                                            << R"({"username":"ivo","role":"SUPER_ADMIN"})" << false;
        QTest::newRow("name") << true << QStringList{"name:ivan"} << R"({"username":"ivan","email":"ivo@zelmo.hr"})"
                              << false;
        QTest::newRow("name emptied is never sent")
            << true << QStringList{"role:1", "name:"} << R"({"email":"ivo@zelmo.hr","role":"ADMIN"})" << false;
        QTest::newRow("picture alone") << true << QStringList{"picture"} << "" << true;
        QTest::newRow("role and picture") << true << QStringList{"picture", "role:0"}
                                          << R"({"username":"ivo","email":"ivo@zelmo.hr","role":"SUPER_ADMIN"})"
                                          << true;
        // Leaving a field's edit mode never forgets the picture or the role chosen before.
        QTest::newRow("picture, then name untouched")
            << true << QStringList{"picture", "toggle:name", "toggle:name"} << "" << true;
        QTest::newRow("role, then e-mail untouched")
            << true << QStringList{"role:1", "toggle:email", "toggle:email"}
            << R"({"username":"ivo","email":"ivo@zelmo.hr","role":"ADMIN"})" << false;
    }
    void applySendsExactlyTheChange() {
        QFETCH(bool, hasEmail);
        QFETCH(QStringList, steps);
        QFETCH(QString, body);
        QFETCH(bool, upload);
        QVERIFY(env->openEditor(ivo(hasEmail ? std::optional(QStringLiteral("ivo@zelmo.hr")) : std::nullopt)));
        edit(steps);
        QVERIFY(page()->controller()->hasChanges.get());
        apply();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 5000);

        const QList<RecordedRequest> updates = env->requests("PUT", "/v1/user/7");
        QCOMPARE(updates.size(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty())
            QCOMPARE_JSON(updates.first().jsonBody(), Json::parse(body.toStdString()));
        const QList<RecordedRequest> uploads = env->requests("POST", "/v1/user/picture/7");
        QCOMPARE(uploads.size(), upload ? 1 : 0);
        if (upload) {
            const auto parts = MultipartBody::parse(uploads.first().body,
                                                    uploads.first().header("Content-Type").value_or(QByteArray()));
            QCOMPARE(parts.size(), 1);
            QCOMPARE(parts.first().name, QStringLiteral("file"));
            QCOMPARE(parts.first().fileName, QStringLiteral("portrait.png"));
            QFile file(env->picture);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(parts.first().content, file.readAll());
        }
        QCOMPARE(env->changeRequests(), int(updates.size() + uploads.size()));
    }

    void noChangeClosesWithoutARequest_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("untouched") << QStringList{};
        QTest::newRow("same role chosen") << QStringList{"role:2"};
        QTest::newRow("name edited back") << QStringList{"name:ivo"};
        QTest::newRow("picker cancelled") << QStringList{"picture:cancel"};
        QTest::newRow("name emptied and confirmed") << QStringList{"name:", "toggle:name"};
    }
    void noChangeClosesWithoutARequest() {
        QFETCH(QStringList, steps);
        QVERIFY(env->openEditor(ivo()));
        edit(steps);
        QVERIFY(!page()->avatar()->image());
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ivo"));
        QVERIFY(!page()->controller()->hasChanges.get());
        apply();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 2000);
        QCOMPARE(env->changeRequests(), 0);
    }

    void refusalKeepsTheEditorAndItsEdits_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("reply"); // HTTP status, 0: no answer
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken") << QByteArray("PUT") << "/v1/user/7" << 409 << "name_taken"
                                    << "apiError_name_taken";
        QTest::newRow("update unanswered") << QByteArray("PUT") << "/v1/user/7" << 0 << ""
                                           << "something_went_wrong";
        QTest::newRow("picture too large") << QByteArray("POST") << "/v1/user/picture/7" << 413
                                           << "image_too_large" << "apiError_image_too_large";
    }
    void refusalKeepsTheEditorAndItsEdits() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, reply);
        QFETCH(QString, code);
        QFETCH(QString, message);
        env->network().clearReplies();
        env->network().addReply(method, path,
                                reply ? app_test::refusal(reply, code.toUtf8().constData()) : CannedReply::unreachable());
        if (method == "PUT")
            env->network().addReply("POST", "/v1/user/picture/7", CannedReply::json(200, Json::object()));
        else
            env->network().addReply("PUT", "/v1/user/7", CannedReply::json(200, Json::object()));
        QVERIFY(env->openEditor(ivo()));
        edit({QStringLiteral("name:ivan"), QStringLiteral("picture")});
        apply();
        QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate(message), 5000);
        QVERIFY(env->isEditorOpen());
        QCOMPARE(page()->nameField()->text(), QStringLiteral("ivan"));
        QCOMPARE(page()->avatar()->image(), std::optional(env->picture));
        QVERIFY(page()->controller()->hasChanges.get());

        // Once the server takes it, what it took already is not sent again.
        const int updatesBefore = int(env->requests("PUT", "/v1/user/7").size());
        const bool updateWentThrough = method == "POST";
        env->network().clearReplies();
        env->network().addReply("PUT", "/v1/user/7", CannedReply::json(200, Json::object()));
        env->network().addReply("POST", "/v1/user/picture/7", CannedReply::json(200, Json::object()));
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            if (dialog->content()->objectName() == QLatin1String("warningDialog"))
                dialog->finish();
        apply();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 5000);
        QCOMPARE(env->requests("PUT", "/v1/user/7").size(), updatesBefore + (updateWentThrough ? 0 : 1));
        QCOMPARE(env->requests("POST", "/v1/user/picture/7").size(), method == "POST" ? 2 : 1);
    }

    void appliedUserIsReplacedInTheListAndItReloads() {
        UsersController* list = env->openList({ivo(), user("8", "mia", UserRole::ADMIN)});
        // The list is filtered by a role; the reload must keep that.
        GetUsersParams byRole;
        byRole.role = UserRole::ADMIN;
        test_support::awaitTask(list->filterUsers(byRole, {.maintainOldRoles = true}));
        QTRY_COMPARE_WITH_TIMEOUT(list->infinitePagination().items.get().size(), 2, 5000);
        QList<UserEntity> seen;
        connect(&list->infinitePagination().items, &ObservableBase::changed, this, [&] {
            for (const UserEntity& item : list->infinitePagination().items.get())
                if (item.id == QStringLiteral("7"))
                    seen << item;
        });
        QVERIFY(env->openEditor(ivo()));
        edit({QStringLiteral("role:1")});
        apply();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(env->requests("GET", "/v1/user").size(), 3, 5000);
        QVERIFY(!seen.isEmpty());
        // In place, with what the editor does not touch kept.
        UserEntity expected = ivo();
        expected.role = UserRole::ADMIN;
        QCOMPARE(seen.first(), expected);
        QCOMPARE(env->requests("GET", "/v1/user").last().queryValue(QStringLiteral("filter")),
                 QStringLiteral(R"({"role":"ADMIN"})"));
    }

    void applyingToTheSignedInUserRefreshesIt() {
        env->network().addReply("PUT", "/v1/user/1", CannedReply::json(200, Json::object()));
        env->network().addReply("GET", "/v1/user/profile",
                                CannedReply::json(200, app_test::userJson("1", "ana.k", "SUPER_ADMIN")));
        QVERIFY(env->openEditor(user("1", "ana", UserRole::SUPER_ADMIN)));
        edit({QStringLiteral("name:ana.k")});
        apply();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(env->auth->currentUser.get()->username(), std::optional(QStringLiteral("ana.k")), 5000);
        QCOMPARE(env->requests("GET", "/v1/user/profile").size(), 1);
    }

    void deleteAsksFirst() {
        env->network().addReply("DELETE", "/v1/user/7", CannedReply::json(200, Json::object()));
        env->openList({ivo()});
        QVERIFY(env->openEditor(ivo()));
        page()->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->deleteConfirmation(), 2000);
        QCOMPARE(page()->deleteConfirmation()->questionLabel()->text(), translate("are_you_sure_user"));
        QCOMPARE(env->changeRequests(), 0);

        // "back" sends nothing and leaves the editor.
        page()->deleteConfirmation()->backButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page()->deleteConfirmation(), 2000);
        QVERIFY(env->isEditorOpen());
        QCOMPARE(env->changeRequests(), 0);

        page()->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->deleteConfirmation(), 2000);
        page()->deleteConfirmation()->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!env->isEditorOpen(), 5000);
        QCOMPARE(env->requests("DELETE", "/v1/user/7").size(), 1);
        QCOMPARE(env->changeRequests(), 1);
        QCOMPARE(env->openDialogCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(env->requests("GET", "/v1/user").size(), 2, 5000);
        QVERIFY(env->auth->currentUser.get());
    }

    void deletingOneselfSignsOutOnlyWhenItWorked_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("deleted") << 200;
        QTest::newRow("refused") << 500;
    }
    void deletingOneselfSignsOutOnlyWhenItWorked() {
        QFETCH(int, status);
        const bool deleted = status == 200;
        env->network().addReply("DELETE", "/v1/user/1",
                                deleted ? CannedReply::json(200, Json::object()) : app_test::refusal(500, "internal_error"));
        env->network().addReply("GET", "/v1/user/logout", CannedReply::json(200, Json::object()));
        env->window->setMinimumSize(800, 600);
        env->window->setMaximumSize(3840, 2160);
        QVERIFY(env->openEditor(user("1", "ana", UserRole::SUPER_ADMIN)));
        page()->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page()->deleteConfirmation(), 2000);
        page()->deleteConfirmation()->deleteButton()->click();
        if (deleted) {
            QTRY_VERIFY_WITH_TIMEOUT(!env->auth->currentUser.get(), 5000);
            QVERIFY(!env->isEditorOpen());
            QCOMPARE(env->window->minimumSize(), QSize(1000, 700));
            QCOMPARE(env->window->maximumSize(), QSize(1000, 700));
            QCOMPARE(env->requests("GET", "/v1/user/logout").size(), 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(env->warningText(), translate("apiError_internal_error"), 5000);
            QVERIFY(env->isEditorOpen());
            QTRY_VERIFY_WITH_TIMEOUT(!page()->deleteConfirmation(), 2000);
            QVERIFY(env->auth->currentUser.get());
            QCOMPARE(env->window->minimumSize(), QSize(800, 600));
            QCOMPARE(env->requests("GET", "/v1/user/logout").size(), 0);
        }
        QCOMPARE(env->requests("DELETE", "/v1/user/1").size(), 1);
    }
};

QTEST_MAIN(TestEditUserRequests)
#include "tst_edit_user_requests.moc"
