#include "kit_test_environment.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/expandable_button_view_model.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/common_widgets/ui_utils.h"
#include "presentation/constants/app_constants/app_svg.h"

#include <QLabel>
#include <QTextDocument>

using namespace kit_test;

namespace {
// How far below the picture the heading's highest ink is, in `code`; the placeholder is the
// failure one (heading "sorry" in the language) or the empty one.
int headingGap(const QString& code, bool failure) {
    Localization::instance().setLanguage(code);
    std::unique_ptr<SorryPlaceholder> placeholder;
    if (failure)
        placeholder = std::make_unique<LoadFailurePlaceholder>(AppSvg::noUserFilter(), [] {});
    else
        placeholder = std::make_unique<NoElementsPlaceholder>(AppSvg::noBundles(), QStringLiteral("No bundles yet"));
    placeholder->resize(800, 700);
    placeholder->show();
    if (!QTest::qWaitForWindowExposed(placeholder.get()))
        return -1000;
    auto* picture = placeholder->findChild<SvgIconWidget*>();
    QLabel* heading = placeholder->heading();
    const QImage drawn = heading->grab().toImage();
    const QColor ground = drawn.pixelColor(0, 0);
    int inkTop = -1;
    for (int y = 0; y < drawn.height() && inkTop < 0; ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != ground) {
                inkTop = y;
                break;
            }
    Localization::instance().setLanguage(QStringLiteral("en"));
    if (!picture || inkTop < 0)
        return -1000;
    return heading->y() + inkTop * heading->height() / drawn.height() - picture->geometry().bottom();
}
} // namespace

class TestFeedbackWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void deleteConfirmationLeavesClosingToItsAction_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("refused") << false;
        QTest::newRow("accepted") << true;
    }
    void deleteConfirmationLeavesClosingToItsAction() {
        QFETCH(bool, accepted);
        HostWindow window;
        QVERIFY(window.exposed());
        int runs = 0;
        auto* confirm = new DeleteConfirmWidget(
            [&runs, accepted](QPointer<DeleteConfirmWidget> self) {
                ++runs;
                if (accepted && self)
                    self->closeDialog();
            },
            QStringLiteral("Delete this folder?"));
        auto outcome = start(AppDialogs::openSimpleDialog(confirm));
        QCOMPARE(confirm->backButton()->label(), QStringLiteral("Back"));
        QCOMPARE(confirm->deleteButton()->label(), QStringLiteral("Delete"));
        QCOMPARE(confirm->deleteButton()->width(), DeleteConfirmWidget::buttonWidth);
        QCOMPARE(confirm->questionLabel()->text(), QStringLiteral("Delete this folder?"));
        QTest::mouseClick(confirm->deleteButton(), Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(outcome->done, accepted);
        if (!accepted) {
            QTest::mouseClick(confirm->backButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
            QCOMPARE(runs, 1);
        }
    }

    void deleteConfirmationRetranslates() {
        DeleteConfirmWidget confirm({}, QStringLiteral("?"));
        Localization::instance().setLanguage(QStringLiteral("de"));
        const QString german = translate("delete");
        Localization::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(german != translate("delete"));
        Localization::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(confirm.deleteButton()->label(), german);
        Localization::instance().setLanguage(QStringLiteral("en"));
        QCOMPARE(confirm.deleteButton()->label(), translate("delete"));
    }

    void noElementsPlaceholderShowsSorryAndTheText() {
        NoElementsPlaceholder placeholder(AppSvg::noBundles(), QStringLiteral("No bundles yet"));
        QCOMPARE(placeholder.heading()->text(), QStringLiteral("SORRY"));
        QCOMPARE(placeholder.textLabel()->text(), QStringLiteral("No bundles yet"));
        QCOMPARE(placeholder.heading()->palette().color(QPalette::WindowText),
                 SorryPlaceholder::headingColor);
        const QMargins margins = placeholder.textLabel()->contentsMargins();
        QCOMPARE(margins.left(), NoElementsPlaceholder::sideMargin);
        QCOMPARE(margins.right(), NoElementsPlaceholder::sideMargin);
    }

    // The heading's highest mark (the caron of the Croatian "Ž") stays as far from the picture
    // as the top of a plain capital does.
    void theSorryHeadingClearsThePicture_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("failure");
        for (const char* code : {"en", "de", "hr"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, nothing there").arg(QLatin1String(code))))
                << QString::fromLatin1(code) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, load failed").arg(QLatin1String(code))))
                << QString::fromLatin1(code) << true;
        }
    }
    void theSorryHeadingClearsThePicture() {
        QFETCH(QString, code);
        QFETCH(bool, failure);
        const int plain = headingGap(QStringLiteral("en"), false);
        QVERIFY(plain > 0);
        const int gap = headingGap(code, failure);
        QVERIFY2(gap >= plain, qPrintable(QStringLiteral("%1 below the picture, a plain capital %2").arg(gap).arg(plain)));
    }

    void noSearchPlaceholderQuotesTheSearchAsText() {
        NoSearchPlaceholder placeholder(QStringLiteral("<b>ana</b> & co"), QStringLiteral("Nothing matches"),
                                        QStringLiteral("Try again"), AppSvg::noUserFilter());
        QCOMPARE(placeholder.heading()->text(), translate("sorry"));
        QTextDocument shown;
        shown.setHtml(placeholder.mainLabel()->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("Nothing matches \"<b>ana</b> & co\"."));
        QVERIFY(placeholder.mainLabel()->text().contains(NoSearchPlaceholder::searchedColor.name()));
        QCOMPARE(placeholder.hintLabel()->text(), QStringLiteral("Try again"));
        QCOMPARE(placeholder.hintLabel()->contentsMargins().left(), NoSearchPlaceholder::hintSideMargin);
    }

    void successSnackbarShowsOverItsHostAndGoes() {
        HostWindow window;
        QVERIFY(window.exposed());
        auto* page = new QWidget(&window);
        page->show();
        QPointer<SnackbarWidget> bar = UiUtils::showSuccessSnackbar(
            page, QStringLiteral("Saved successfully"), std::chrono::milliseconds(50));
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(&window));
        QCOMPARE(bar->message(), QStringLiteral("Saved successfully"));
        QCOMPARE(bar->geometry().bottom(), window.rect().bottom());
        QCOMPARE(bar->width(), window.width());
        QCOMPARE(bar->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(bar->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QTRY_VERIFY_WITH_TIMEOUT(!bar, 2000);
    }

    void aNewSnackbarReplacesTheShownOneAndDialogsHostTheirOwn() {
        HostWindow window;
        QVERIFY(window.exposed());
        QPointer<SnackbarWidget> first = UiUtils::showSuccessSnackbar(&window, QStringLiteral("one"));
        QPointer<SnackbarWidget> second = UiUtils::showSuccessSnackbar(&window, QStringLiteral("two"));
        QVERIFY(first->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!first, 2000);
        QVERIFY(second);

        auto* content = new QWidget;
        content->setFixedSize(300, 200);
        auto outcome = start(AppDialogs::openSimpleDialog(content, {.wrapContent = false}));
        SnackbarWidget* inDialog = UiUtils::showSuccessSnackbar(content, QStringLiteral("saved"));
        QCOMPARE(inDialog->parentWidget(), static_cast<QWidget*>(topDialog()));
        // The window's bar stays below the dialog's barrier.
        QList<QWidget*> order;
        for (QObject* child : window.children())
            if (child->isWidgetType())
                order << static_cast<QWidget*>(child);
        QVERIFY(order.indexOf(second) < order.indexOf(topDialog()));
        AppDialogs::close(content);
    }

    void expandableButtonCopiesWithAnotherTitle() {
        int built = 0;
        ExpandableButtonViewModel child({.title = QStringLiteral("Reports"),
                                         .icon = AppSvg::upload(),
                                         .selectedColor = QColor::fromRgba(0xFFF6F6F6),
                                         .unselectedColor = QColor(Qt::white),
                                         .accentColor = QColor::fromRgba(0xFFF4BB16)});
        ExpandableButtonViewModel section({.title = QStringLiteral("Pictures"),
                                           .page =
                                               [&built](QWidget* parent) {
                                                   ++built;
                                                   return new QWidget(parent);
                                               },
                                           .children = {child}});
        const ExpandableButtonViewModel renamed = section.copyWith(QStringLiteral("Bilder"));
        QCOMPARE(renamed.title(), std::optional<QString>(QStringLiteral("Bilder")));
        QCOMPARE(section.title(), std::optional<QString>(QStringLiteral("Pictures")));
        QCOMPARE(renamed.children().size(), 1);
        QCOMPARE(renamed.children().first().accentColor(), child.accentColor());
        QWidget parent;
        QVERIFY(renamed.buildPage(&parent));
        QCOMPARE(built, 1);
        QVERIFY(!child.buildPage(&parent));
        QVERIFY(child.toString().startsWith(
            QStringLiteral("ExpandableButtonViewModel(title: Reports, page: null")));
        QVERIFY(child.toString().contains(QStringLiteral("accentColor: 0xFFF4BB16")));
    }
};

QTEST_MAIN(TestFeedbackWidgets)
#include "tst_feedback_widgets.moc"
