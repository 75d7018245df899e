#include "edit_user_test_environment.h"
#include "presentation/common_widgets/text_editing_controller.h"

using edit_user_test::Environment;
using edit_user_test::user;

// The editor's state without its screen: when there is something to apply, and the countdown.
class TestEditUserController : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Environment> env;
    std::unique_ptr<EditUserController> controller;

    // "name:<text>" and "email:<text>" set the field (in edit mode), "toggle:name" and
    // "toggle:email" press the field's button, "role:<index>", "picture".
    void run(const QStringList& steps) {
        for (const QString& step : steps) {
            const QString value = step.section(u':', 1);
            if (step == QLatin1String("toggle:name"))
                controller->onUsernameEditButtonPress();
            else if (step == QLatin1String("toggle:email"))
                controller->onEmailEditButtonPress();
            else if (step.startsWith(QLatin1String("name:")))
                controller->nameController()->setText(value);
            else if (step.startsWith(QLatin1String("email:")))
                controller->emailController()->setText(value);
            else if (step.startsWith(QLatin1String("role:")))
                controller->onRolesTap(value.toInt());
            else if (step == QLatin1String("picture"))
                controller->onImagePicked(env->picture);
        }
    }

private Q_SLOTS:
    void init() {
        env = std::make_unique<Environment>();
        controller = std::make_unique<EditUserController>(ServiceRegistry::instance());
    }
    void cleanup() {
        controller.reset();
        env.reset();
    }

    void hasChangesFollowsWhatDiffers_data() {
        QTest::addColumn<bool>("isNewUser");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nothing") << false << QStringList{} << false;
        QTest::newRow("same role") << false << QStringList{"role:2"} << false;
        QTest::newRow("other role") << false << QStringList{"role:0"} << true;
        QTest::newRow("other role, then back") << false << QStringList{"role:0", "role:2"} << false;
        QTest::newRow("picture") << false << QStringList{"picture"} << true;
        QTest::newRow("picture, name toggled") << false << QStringList{"picture", "toggle:name", "toggle:name"}
                                               << true;
        QTest::newRow("role, e-mail toggled") << false << QStringList{"role:1", "toggle:email", "toggle:email"}
                                              << true;
        QTest::newRow("name typed") << false << QStringList{"toggle:name", "name:ivan"} << true;
        QTest::newRow("name typed and confirmed") << false << QStringList{"toggle:name", "name:ivan", "toggle:name"}
                                                  << true;
        QTest::newRow("name emptied") << false << QStringList{"toggle:name", "name:"} << false;
        QTest::newRow("name emptied and confirmed")
            << false << QStringList{"toggle:name", "name:", "toggle:name"} << false;
        QTest::newRow("e-mail emptied") << false << QStringList{"toggle:email", "email:"} << true;
        QTest::newRow("e-mail typed back") << false << QStringList{"toggle:email", "email:ivo@zelmo.hr"} << false;
        QTest::newRow("new user, name typed") << true << QStringList{"toggle:name", "name:nika"} << false;
    }
    void hasChangesFollowsWhatDiffers() {
        QFETCH(bool, isNewUser);
        QFETCH(QStringList, steps);
        QFETCH(bool, expected);
        controller->open(isNewUser ? std::nullopt
                                   : std::optional(user("7", "ivo", UserRole::USER, QStringLiteral("ivo@zelmo.hr"))),
                         isNewUser);
        run(steps);
        QCOMPARE(controller->hasChanges.get(), expected);
    }

    void emptiedNameComesBackWhenConfirmed() {
        controller->open(user("7", "ivo", UserRole::USER), false);
        run({QStringLiteral("toggle:name"), QStringLiteral("name:"), QStringLiteral("toggle:name")});
        QCOMPARE(controller->nameController()->text(), QStringLiteral("ivo"));
        QVERIFY(!controller->isEditingName.get());
    }

    void chosenRoleClosesTheChooserAndNamesItself() {
        controller->open(user("7", "ivo", std::nullopt), false);
        QCOMPARE(controller->rolesButtonModel.get().title(), std::optional(translate("user")));
        controller->onRolesButtonTap();
        QVERIFY(controller->isRolesExpanded.get());
        controller->onRolesTap(std::nullopt);
        QVERIFY(!controller->isRolesExpanded.get());
        QCOMPARE(controller->chosenRole(), std::optional(UserRole::SUPER_ADMIN));
        QCOMPARE(controller->rolesButtonModel.get().title(), std::optional(translate("supervisor")));
        QCOMPARE(controller->shownRoleIndex(), 0);
    }

    void countdownTicks_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("text");
        QTest::newRow("started") << 0 << 2 << 0 << true << "2 minutes 0 second";
        QTest::newRow("first tick") << 1 << 1 << 59 << true << "1 minute 59 seconds";
        QTest::newRow("a minute gone") << 60 << 1 << 0 << true << "1 minute 0 second";
        QTest::newRow("next minute") << 61 << 0 << 59 << true << "0 minute 59 seconds";
        QTest::newRow("one second left") << 119 << 0 << 1 << true << "0 minute 1 second";
        QTest::newRow("nothing left") << 120 << 0 << 0 << true << "0 minute 0 second";
        QTest::newRow("ended") << 121 << 0 << 0 << false << "0 minute 0 second";
        QTest::newRow("after the end") << 125 << 0 << 0 << false << "0 minute 0 second";
    }
    void countdownTicks() {
        QFETCH(int, ticks);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(bool, active);
        QFETCH(QString, text);
        TimerModel::setTickInterval(std::chrono::hours(1));
        TimerModel timer(false, TimerModel::defaultMinutes, 0);
        timer.start();
        for (int i = 0; i < ticks; ++i)
            timer.tick();
        QCOMPARE(timer.minutes.get(), minutes);
        QCOMPARE(timer.seconds.get(), seconds);
        QCOMPARE(timer.isActive.get(), active);
        QCOMPARE(timer.isTicking(), active);
        QCOMPARE(timer.text.get(), text);
    }

    void newCooldownReplacesTheOldOne() {
        TimerModel::setTickInterval(std::chrono::hours(1));
        controller->startCoolDownTimer(QStringLiteral("7"));
        QPointer<TimerModel> first = controller->activeCoolDown(QStringLiteral("7"));
        QVERIFY(first);
        first->tick();
        controller->startCoolDownTimer(QStringLiteral("7"));
        TimerModel* second = controller->activeCoolDown(QStringLiteral("7"));
        QVERIFY(second != first.data());
        QCOMPARE(second->minutes.get(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!first, 2000);
        QVERIFY(!controller->activeCoolDown(QStringLiteral("8")));
    }
};

QTEST_MAIN(TestEditUserController)
#include "tst_edit_user_controller.moc"
