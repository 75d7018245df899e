#include "kit_test_environment.h"
#include "presentation/common_widgets/text_input_widget.h"

#include <QEnterEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace kit_test;

class TestTextInputWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void obscureHidesTheTextAndSwitchesOffPrediction_data() {
        QTest::addColumn<bool>("obscure");
        QTest::newRow("obscured") << true;
        QTest::newRow("plain") << false;
    }
    void obscureHidesTheTextAndSwitchesOffPrediction() {
        QFETCH(bool, obscure);
        TextInputWidget field({.obscure = obscure});
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("geheim"));
        QCOMPARE(field.text(), QStringLiteral("geheim"));
        const Qt::InputMethodHints hints = field.lineEdit()->inputMethodHints();
        if (obscure) {
            QCOMPARE(field.lineEdit()->displayText(), QString(6, QChar(0x2022)));
            QVERIFY(hints & Qt::ImhNoPredictiveText);
            QVERIFY(hints & Qt::ImhSensitiveData);
            QVERIFY(hints & Qt::ImhHiddenText);
        } else {
            QCOMPARE(field.lineEdit()->displayText(), QStringLiteral("geheim"));
            QCOMPARE(hints, Qt::ImhNone);
        }
    }

    void obscureCanBeSwitchedWithoutLosingTheText() {
        TextInputWidget field({.obscure = true});
        field.setText(QStringLiteral("abc"));
        field.setObscure(false);
        QCOMPARE(field.lineEdit()->displayText(), QStringLiteral("abc"));
        field.setObscure(true);
        QCOMPARE(field.lineEdit()->displayText(), QString(3, QChar(0x2022)));
    }

    void controllerAndFieldStayInStep() {
        TextEditingController controller(QStringLiteral("start"));
        TextInputWidget field({.controller = &controller});
        QCOMPARE(field.text(), QStringLiteral("start"));
        field.lineEdit()->end(false);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("ed"));
        QCOMPARE(controller.text(), QStringLiteral("started"));
        controller.setText(QStringLiteral("from outside"));
        QCOMPARE(field.text(), QStringLiteral("from outside"));
        controller.clear();
        QCOMPARE(field.text(), QString());
    }

    void borderFollowsErrorAndFocus_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("withBorder");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << false << false << false << "none";
        QTest::newRow("error") << true << false << false << "red";
        QTest::newRow("error over given border") << true << true << false << "red";
        QTest::newRow("given border") << false << true << false << "black";
        QTest::newRow("focused error shows the given border") << true << true << true << "black";
        QTest::newRow("focused error without border") << true << false << true << "none";
    }
    void borderFollowsErrorAndFocus() {
        QFETCH(bool, error);
        QFETCH(bool, withBorder);
        QFETCH(bool, focused);
        QFETCH(QString, expected);
        HostWindow window;
        QVERIFY(window.exposed());
        auto* field = new TextInputWidget(
            {.error = error,
             .border = withBorder ? std::optional<TextInputBorder>(TextInputBorder{}) : std::nullopt},
            &window);
        auto* other = new QLineEdit(&window);
        field->show();
        other->show();
        (focused ? static_cast<QWidget*>(field) : other)->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(field->lineEdit()->hasFocus(), focused, 2000);
        const auto border = field->currentBorder();
        if (expected == QLatin1String("none")) {
            QVERIFY(!border);
        } else {
            QVERIFY(border);
            QCOMPARE(border->color,
                     expected == QLatin1String("red") ? TextInputWidget::errorColor : QColor(Qt::black));
            QCOMPARE(border->width, 2);
        }
    }

    void fillFollowsGreyFillAndHover_data() {
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("white") << false << QColor() << QColor(Qt::white);
        QTest::newRow("grey") << true << QColor() << TextInputWidget::greyFill;
        QTest::newRow("fill wins over grey") << true << QColor(0xE3, 0xE3, 0xE3) << QColor(0xE3, 0xE3, 0xE3);
    }
    void fillFollowsGreyFillAndHover() {
        QFETCH(bool, grey);
        QFETCH(QColor, fill);
        QFETCH(QColor, expected);
        TextInputWidget field({.grey = grey,
                               .fillColor = fill.isValid() ? std::optional<QColor>(fill) : std::nullopt,
                               .hoverColor = QColor(Qt::yellow)});
        QCOMPARE(field.currentFill(), expected);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&field, &enter);
        QCOMPARE(field.currentFill(), QColor(Qt::yellow));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&field, &leave);
        QCOMPARE(field.currentFill(), expected);
    }

    void enterCompletesTheEdit() {
        int completed = 0;
        TextInputWidget field({.onEditingComplete = [&completed] { ++completed; }});
        QSignalSpy spy(&field, &TextInputWidget::editingComplete);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("a"));
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(completed, 1);
        QCOMPARE(spy.count(), 1);
    }

    void readOnlyAndValidatorFilterTyping() {
        QIntValidator digits(0, 999);
        TextInputWidget field({.readOnly = true, .validator = &digits});
        QTest::keyClicks(field.lineEdit(), QStringLiteral("12"));
        QCOMPARE(field.text(), QString());
        field.setReadOnly(false);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("1a2"));
        QCOMPARE(field.text(), QStringLiteral("12"));
    }

    void trailingControlSitsAtTheRightEnd() {
        auto* trailing = new QWidget;
        trailing->setFixedSize(30, 20);
        TextInputWidget field({.trailing = trailing});
        field.resize(300, 56);
        field.show();
        QCOMPARE(trailing->parentWidget(), static_cast<QWidget*>(&field));
        QCOMPARE(trailing->geometry(), QRect(300 - 15 - 30, 10, 30, 20));
        QPointer<QWidget> old(trailing);
        field.setTrailing(nullptr);
        QVERIFY(!old);
    }

    void paddingPlacesTheEditor() {
        TextInputWidget field({.paddingLeft = 16, .paddingRight = 40});
        field.resize(262, 36);
        field.show();
        QCOMPARE(field.lineEdit()->geometry(), QRect(16, 0, 262 - 16 - 40, 36));
    }

    void severalLinesUseAMultiLineEditor() {
        TextEditingController controller;
        TextInputWidget field({.controller = &controller, .lines = 4});
        QVERIFY(!field.lineEdit());
        QVERIFY(field.textEdit());
        QTest::keyClicks(field.textEdit(), QStringLiteral("one"));
        QTest::keyClick(field.textEdit(), Qt::Key_Return);
        QTest::keyClicks(field.textEdit(), QStringLiteral("two"));
        QCOMPARE(controller.text(), QStringLiteral("one\ntwo"));
    }
};

QTEST_MAIN(TestTextInputWidget)
#include "tst_text_input_widget.moc"
