#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "support/app_test_world.h"
#include "presentation/views/users/activity_filter.h"
#include "presentation/views/users/add_user_widget.h"
#include "presentation/views/users/custom_slider_widget.h"
#include "presentation/views/users/edit_profile_button_widget.h"
#include "presentation/views/users/edit_user_controller.h"
#include "presentation/views/users/edit_user_page.h"
#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/users/roles_filter.h"
#include "presentation/views/users/roles_widget.h"
#include "presentation/views/users/user_widget.h"
#include "presentation/views/users/users_controller.h"
#include "presentation/views/users/users_list_widget.h"
#include "presentation/views/users/users_page.h"
#include "support/retranslation_check.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

using app_test::World;

Q_DECLARE_METATYPE(UserRole)
Q_DECLARE_METATYPE(UserEntity)

namespace {
const QString kUsers = QStringLiteral("/v1/user");
const char* const kRoles[] = {"SUPER_ADMIN", "ADMIN", "USER"};

// `count` users, numbered from `first`, their roles in turn, active an hour before the
// environment's clock, every other one on the mobile client.
CannedReply usersReply(int count, int first = 1) {
    Json users = Json::array();
    for (int i = first; i < first + count; ++i)
        users.push_back({{"id", std::to_string(i)},
                         {"username", "user " + std::to_string(i)},
                         {"role", kRoles[(i - 1) % 3]},
                         {"last_activity", "2024-03-05T13:07:00.000"},
                         {"mobile", i % 2 == 0},
                         {"app_version", "2.3." + std::to_string(i)}});
    return CannedReply::json(200, {{"data", users}});
}

UserEntity person(std::optional<QString> name, std::optional<UserRole> role,
                  std::optional<QDateTime> lastActivity = std::nullopt,
                  std::optional<bool> mobile = std::nullopt,
                  std::optional<QString> appVersion = std::nullopt) {
    UserEntity user;
    user.username = std::move(name);
    user.role = role;
    user.lastActivity = std::move(lastActivity);
    user.mobile = mobile;
    user.appVersion = std::move(appVersion);
    return user;
}

CannedReply failedReply() {
    return app_test::refusal(400, "bad_request");
}

EditUserPage* openEditor() {
    const auto dialogs = AppDialogs::openDialogs();
    return dialogs.isEmpty() ? nullptr : qobject_cast<EditUserPage*>(dialogs.last()->content());
}

void closeDialogs() {
    for (DialogRoute* dialog : AppDialogs::openDialogs())
        dialog->finish();
}
} // namespace

class TestUsersPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<World> env;
    UsersController* users = nullptr;
    UsersPage* page = nullptr;

    UsersListWidget* list() const { return page->list(); }
    QLineEdit* searchLine() const { return page->appbar()->searchField()->lineEdit(); }
    QList<RecordedRequest> usersRequests() { return env->network().requestsTo(kUsers); }
    bool idle() const { return !users->infinitePagination().isLoading.get(); }

    // The users screen as the home screen shows it, for a signed-in user of `role`, with the
    // server answering the users list with `reply`.
    void open(UserRole role, const CannedReply& reply) {
        env->auth->currentUser.set(CurrentUser(person(QStringLiteral("Me"), role)));
        env->network().addReply("GET", kUsers, reply);
        users = ControllerRegistry::instance().put(
            std::make_unique<UsersController>(ServiceRegistry::instance()), env->window.get());
        page = new UsersPage(env->window.get());
        page->setGeometry(env->window->rect());
        page->show();
        env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env->window.get(), 5000));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void search(const QString& text) {
        QTest::keyClicks(searchLine(), text);
        QTest::keyClick(searchLine(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    }
    void openPanel() {
        QTest::mouseClick(page->filterButton(), Qt::LeftButton, {}, page->filterButton()->rect().center());
        QVERIFY(page->filterMenu()->isOpen());
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<World>();
        env->bed->sessions().setToken(app_test::token);
        SliderSettleTimer::setTickInterval(std::chrono::milliseconds(10));
    }
    void cleanup() {
        closeDialogs();
        page = nullptr;
        users = nullptr;
        env.reset();
        SliderSettleTimer::setTickInterval(std::chrono::milliseconds(250));
    }

    void anAdminSeesNoCreateCardAndNoEditButtons() {
        open(UserRole::ADMIN, usersReply(3));
        QCOMPARE(list()->cards().size(), 3);
        QVERIFY(!list()->addUserWidget()->isVisible());
        for (UserWidget* card : list()->cards())
            QVERIFY(!card->editButton());
        // The first row starts after a gap of 10.
        QTRY_COMPARE_WITH_TIMEOUT(list()->cards().first()->y(), UsersListWidget::rowGap, 5000);
        UserWidget* card = list()->cards().first();
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void aSupervisorSeesTheCreateCardFirstAndEditsFromEveryCard() {
        open(UserRole::SUPER_ADMIN, usersReply(3));
        AddUserWidget* add = list()->addUserWidget();
        QVERIFY(add->isVisible());
        QCOMPARE(add->y(), UsersListWidget::rowGap);
        QTRY_COMPARE_WITH_TIMEOUT(list()->cards().first()->y(),
                                  add->geometry().bottom() + 1 + UsersListWidget::rowGap, 5000);
        for (UserWidget* card : list()->cards()) {
            QVERIFY(card->editButton());
            // Highlighted on the darker cards of administrators.
            QCOMPARE(card->editButton()->isHighlighted(), card->isElevated());
        }
        QVERIFY(list()->cards()[0]->isElevated());  // SUPER_ADMIN
        QVERIFY(list()->cards()[1]->isElevated());  // ADMIN
        QVERIFY(!list()->cards()[2]->isElevated()); // USER

        EditProfileButtonWidget* edit = list()->cards()[1]->editButton();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(openEditor(), 5000);
        QCOMPARE(openEditor()->nameField()->text(), QStringLiteral("user 2"));
        closeDialogs();

        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(openEditor(), 5000);
        QVERIFY(openEditor()->nameField()->text().isEmpty());
    }

    void emptyListStates_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("search");
        QTest::addColumn<UsersListWidget::State>("state");

        QTest::newRow("admin, nothing there")
            << UserRole::ADMIN << false << "" << UsersListWidget::State::empty;
        QTest::newRow("supervisor, nothing there")
            << UserRole::SUPER_ADMIN << false << "" << UsersListWidget::State::empty;
        QTest::newRow("search without result")
            << UserRole::ADMIN << false << "zz" << UsersListWidget::State::noResult;
        QTest::newRow("first page failed")
            << UserRole::SUPER_ADMIN << true << "" << UsersListWidget::State::failure;
        QTest::newRow("search failed") << UserRole::ADMIN << true << "zz" << UsersListWidget::State::failure;
    }
    void emptyListStates() {
        QFETCH(UserRole, role);
        QFETCH(bool, fails);
        QFETCH(QString, search);
        QFETCH(UsersListWidget::State, state);
        open(role, fails ? failedReply() : usersReply(0));
        if (!search.isEmpty())
            this->search(search);
        QCOMPARE(list()->state(), state);
        QVERIFY(list()->cards().isEmpty());
        QCOMPARE(list()->emptyPlaceholder()->isVisible(), state == UsersListWidget::State::empty);
        QCOMPARE(list()->noSearchPlaceholder()->isVisible(), state == UsersListWidget::State::noResult);
        QCOMPARE(list()->failurePlaceholder()->isVisible(), state == UsersListWidget::State::failure);
        QVERIFY(!list()->spinner()->isVisible());
        // A supervisor can always create a user, also with nothing in the list.
        QCOMPARE(list()->addUserWidget()->isVisible(), role == UserRole::SUPER_ADMIN);
        switch (state) {
        case UsersListWidget::State::empty:
            QCOMPARE(list()->emptyPlaceholder()->textLabel()->text(), QStringLiteral("No users found."));
            break;
        case UsersListWidget::State::noResult:
            QVERIFY(list()->noSearchPlaceholder()->mainLabel()->text().contains(
                QStringLiteral("&quot;zz&quot;")));
            break;
        default:
            QCOMPARE(list()->failurePlaceholder()->messageLabel()->text(), translate("apiError_bad_request"));
            QVERIFY(list()->failurePlaceholder()->retryButton()->isVisible());
            break;
        }
    }

    void retryAfterAFailedFirstPageLoadsIt() {
        open(UserRole::ADMIN, failedReply());
        QCOMPARE(list()->state(), UsersListWidget::State::failure);
        const qsizetype before = usersRequests().size();
        env->network().clearReplies();
        env->network().addReply("GET", kUsers, usersReply(2));
        SimpleButtonWidget* retry = list()->failurePlaceholder()->retryButton();
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(list()->cards().size(), 2, 5000);
        QCOMPARE(usersRequests().size(), before + 1);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(list()->state(), UsersListWidget::State::list);
        QVERIFY(!list()->failurePlaceholder()->isVisible());
    }

    void aLaterPageFailureKeepsTheRowsAndOffersRetry() {
        env->network().addReply("GET", kUsers, usersReply(20));
        open(UserRole::ADMIN, failedReply());
        QCOMPARE(list()->cards().size(), 20);
        QScrollBar* bar = list()->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, 5000);
        bar->setValue(bar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(list()->pageFailureRow()->isVisible(), 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(list()->cards().size(), 20);
        QCOMPARE(list()->state(), UsersListWidget::State::list);

        env->network().clearReplies();
        env->network().addReply("GET", kUsers, usersReply(3, 21));
        QTest::mouseClick(list()->pageRetryButton(), Qt::LeftButton, {},
                          list()->pageRetryButton()->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(list()->cards().size(), 23, 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("page")), QStringLiteral("2"));
        QVERIFY(!list()->pageFailureRow()->isVisible());
    }

    void searchingAndClearingTheField() {
        open(UserRole::ADMIN, usersReply(2));
        // Enter in an empty field sends nothing.
        searchLine()->setFocus();
        QTest::keyClick(searchLine(), Qt::Key_Return);
        QCOMPARE(usersRequests().size(), 1);

        search(QStringLiteral("ana"));
        QCOMPARE(usersRequests().size(), 2);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("search")), QStringLiteral("ana"));
        QVERIFY(users->isSearching.get());

        searchLine()->clear();
        QTRY_COMPARE_WITH_TIMEOUT(usersRequests().size(), 3, 5000);
        QVERIFY(usersRequests().last().queryKeys().contains(QStringLiteral("search")));
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("search")), QString());
        QVERIFY(!users->isSearching.get());

        // Refresh (the button and F5 through the home screen) resends what is in force.
        QTest::mouseClick(page->appbar()->refreshButton(), Qt::LeftButton, {},
                          page->appbar()->refreshButton()->rect().center());
        QCOMPARE(usersRequests().size(), 4);
        page->refreshList();
        QCOMPARE(usersRequests().size(), 5);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")), QStringLiteral("{}"));
    }

    void theFilterButtonOpensAndClosesThePanel() {
        open(UserRole::ADMIN, usersReply(1));
        RoundIconWidget* button = page->filterButton();
        QCOMPARE(button->geometry(),
                 QRect(page->width() - UsersPage::filterButtonRight - UsersPage::filterButtonSize,
                       UsersPage::filterButtonTop, UsersPage::filterButtonSize, UsersPage::filterButtonSize));
        QVERIFY(!page->filterMenu()->isOpen());
        QCOMPARE(button->model().icon.tint(), std::optional<QColor>(UsersPage::closedFilterColor));
        QVERIFY(!page->rolesFilter()->isEnabled());

        openPanel();
        QVERIFY(users->isFilterOpen.get());
        QVERIFY(page->appbar()->isFilterOpen());
        QCOMPARE(button->model().icon.tint(), std::optional<QColor>(QColor(Qt::black)));
        QVERIFY(page->rolesFilter()->isEnabled());
        QVERIFY(page->activityFilter()->isEnabled());

        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(!page->filterMenu()->isOpen());
        QVERIFY(!users->isFilterOpen.get());
    }

    void thePanelFiltersByRoleAndActivity() {
        open(UserRole::ADMIN, usersReply(1));
        openPanel();
        RolesWidget* roles = page->rolesFilter()->roles();
        FilterTitleWidget* roleTitle = page->rolesFilter()->title();
        QVERIFY(!roleTitle->resetButton()->isVisible());
        QTest::mouseClick(roles, Qt::LeftButton, {}, roles->rowRect(2).center());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")),
                 QStringLiteral(R"({"role":"ADMIN"})"));
        QCOMPARE(roles->markedRow(), 2);
        QCOMPARE(roles->rowLabel(2)->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(roles->rowLabel(0)->palette().color(QPalette::WindowText), RolesWidget::unmarkedColor);
        QVERIFY(roleTitle->resetButton()->isVisible());

        // The slider from the keyboard: the start thumb a step down, Tab, the end thumb a step up.
        CustomSliderWidget* slider = page->activityFilter()->slider();
        slider->setFocus(Qt::TabFocusReason);
        QCOMPARE(slider->focusedThumb(), CustomSliderWidget::Thumb::start);
        press(Qt::Key_Down);
        press(Qt::Key_Tab);
        QVERIFY(slider->hasFocus());
        QCOMPARE(slider->focusedThumb(), CustomSliderWidget::Thumb::end);
        press(Qt::Key_Up);
        QCOMPARE(users->sliderStart, 1.0);
        QCOMPARE(users->sliderEnd, 9.0);
        QCOMPARE(slider->labelColor(1), CustomSliderWidget::markedLabelColor);
        QCOMPARE(slider->labelColor(9), CustomSliderWidget::markedLabelColor);
        QCOMPARE(slider->labelColor(10), CustomSliderWidget::lastLabelColor);
        QCOMPARE(slider->labelColor(0), CustomSliderWidget::hiddenLabelColor);
        // Once settled, steps 1 and 9: a year back to a day back (sent an hour later); the role stays.
        QTRY_COMPARE_WITH_TIMEOUT(usersRequests().last().queryValue(QStringLiteral("filter")),
                                  QStringLiteral(R"({"role":"ADMIN","startDate":"2023-03-06T14:07:00.000",)"
                                                 R"("endDate":"2024-03-04T15:07:00.000"})"),
                                  5000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QVERIFY(page->activityFilter()->title()->resetButton()->isVisible());

        // The mouse drags the nearer thumb, continuously.
        const QPointF at = slider->pointOf(6.5);
        QTest::mousePress(slider, Qt::LeftButton, {}, at.toPoint());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at.toPoint());
        QVERIFY(qAbs(users->sliderEnd - 6.5) < 0.1);
        QCOMPARE(users->sliderStart, 1.0);

        // Resetting the activity keeps the role; resetting the role keeps nothing else.
        RoundIconWidget* activityReset = page->activityFilter()->title()->resetButton();
        QTest::mouseClick(activityReset, Qt::LeftButton, {}, activityReset->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")),
                 QStringLiteral(R"({"role":"ADMIN"})"));
        QCOMPARE(slider->start(), 0.0);
        QCOMPARE(slider->end(), 10.0);
        QVERIFY(!activityReset->isVisible());
        const qsizetype afterReset = usersRequests().size();
        QTest::mouseClick(roleTitle->resetButton(), Qt::LeftButton, {},
                          roleTitle->resetButton()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(usersRequests().size(), afterReset + 1);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")), QStringLiteral("{}"));
        QCOMPARE(roles->markedRow(), 0);
        // The pending drag never lands after the reset.
        QVERIFY(!users->sliderSettleTimer().isRunning());
    }

    void theKeyboardWalksThePageAndOpensTheEditor() {
        open(UserRole::SUPER_ADMIN, usersReply(3));
        page->focusSearch();
        QTRY_VERIFY_WITH_TIMEOUT(searchLine()->hasFocus(), 5000);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->appbar()->refreshButton());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->filterButton());
        // The closed panel is skipped; the list comes next.
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list()->addUserWidget());
        const QList<UserWidget*> cards = list()->cards();
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), cards[0]);
        press(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), cards[1]);
        press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), cards[0]);
        press(Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), cards[2]);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), cards[1]);
        press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(openEditor(), 5000);
        QCOMPARE(openEditor()->nameField()->text(), QStringLiteral("user 2"));
        // The editor takes the keyboard; closing it gives it back to the card.
        QTRY_VERIFY_WITH_TIMEOUT(openEditor()->isAncestorOf(QApplication::focusWidget()), 5000);
        closeDialogs();
        QCOMPARE(QApplication::focusWidget(), cards[1]);

        // With the panel open, Tab reaches its controls between the button and the list; Enter
        // presses the round buttons.
        page->filterButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        QVERIFY(page->filterMenu()->isOpen());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->activityFilter()->slider());
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->rolesFilter()->roles());
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
        QCOMPARE(usersRequests().last().queryValue(QStringLiteral("filter")),
                 QStringLiteral(R"({"role":"ADMIN"})"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list()->addUserWidget());
    }

    void cardShowsWhatIsKnown_data() {
        QTest::addColumn<UserEntity>("user");
        QTest::addColumn<bool>("activityShown");
        QTest::addColumn<bool>("versionShown");
        QTest::addColumn<QString>("clientIcon");
        QTest::addColumn<QColor>("background");
        const QDateTime hourAgo(QDate(2024, 3, 5), QTime(13, 7));
        QTest::newRow("mobile supervisor")
            << person(QStringLiteral("Ana"), UserRole::SUPER_ADMIN, hourAgo, true, QStringLiteral("2.3.1"))
            << true << true << AppSvg::phone().resource() << UserWidget::elevatedBackground;
        QTest::newRow("desktop admin")
            << person(QStringLiteral("Bo"), UserRole::ADMIN, std::nullopt, false, QStringLiteral("1.0.0"))
            << false << true << AppSvg::computer().resource() << UserWidget::elevatedBackground;
        QTest::newRow("user without activity and client")
            << person(QStringLiteral("Cy"), UserRole::USER) << false << false << QString()
            << UserWidget::plainBackground;
        QTest::newRow("no role, no name")
            << UserEntity{} << false << false << QString() << UserWidget::plainBackground;
    }
    void cardShowsWhatIsKnown() {
        QFETCH(UserEntity, user);
        QFETCH(bool, activityShown);
        QFETCH(bool, versionShown);
        QFETCH(QString, clientIcon);
        QFETCH(QColor, background);
        UserWidget card({.user = user});
        card.resize(600, UserWidget::cardHeight);
        QCOMPARE(card.background(), background);
        QCOMPARE(card.activityLabel()->isVisibleTo(&card), activityShown);
        QCOMPARE(card.versionLabel()->isVisibleTo(&card), versionShown);
        QCOMPARE(card.roleLabel()->isVisibleTo(&card), user.role.has_value());
        QCOMPARE(card.nameLabel()->text(), user.username.value_or(QString()));
        if (user.role)
            QCOMPARE(card.roleLabel()->text(),
                     translate(UsersController::roleRowKey(int(*user.role) + 1)).toUpper());
        if (activityShown)
            QVERIFY(card.activityLabel()->text().startsWith(QStringLiteral("Last active: 1 hour")));
        if (versionShown) {
            QCOMPARE(card.versionLabel()->text(), *user.appVersion);
            QCOMPARE(card.clientIcon()->picture().resource(), clientIcon);
        }
        QVERIFY(!card.editButton());
    }

    void everyTextRetranslates_data() {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("list, panel open") << UserRole::SUPER_ADMIN << 3 << false << "" << true;
        QTest::newRow("empty list") << UserRole::ADMIN << 0 << false << "" << false;
        QTest::newRow("no result") << UserRole::ADMIN << 0 << false << "zz" << false;
        QTest::newRow("failure") << UserRole::SUPER_ADMIN << 0 << true << "" << true;
    }
    void everyTextRetranslates() {
        QFETCH(UserRole, role);
        QFETCH(int, count);
        QFETCH(bool, fails);
        QFETCH(QString, search);
        QFETCH(bool, panelOpen);
        open(role, fails ? failedReply() : usersReply(count));
        if (!search.isEmpty())
            this->search(search);
        if (panelOpen)
            openPanel();
        ZELMO_VERIFY_RETRANSLATED(page, QStringLiteral("de"));
        // Texts in capitals are no translation as they stand; they follow all the same.
        QCOMPARE(page->rolesFilter()->roles()->rowLabel(0)->text(), translate("all").toUpper());
        QCOMPARE(page->activityFilter()->slider()->label(0)->text(), translate("now").toUpper());
        QCOMPARE(page->appbar()->searchField()->hintText(), translate("search_name"));
        if (count > 0)
            QCOMPARE(list()->cards()[1]->roleLabel()->text(), translate("admin").toUpper());
        if (fails)
            QCOMPARE(list()->failurePlaceholder()->retryButton()->label(), translate("retry"));
    }
};

QTEST_MAIN(TestUsersPage)
#include "tst_users_page.moc"
