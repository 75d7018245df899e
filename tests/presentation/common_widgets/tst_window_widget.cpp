#include "kit_test_environment.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/utils/size_adapter.h"

#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

using namespace kit_test;

namespace {
QMimeData* filesMime(const QList<QUrl>& urls) {
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

// Drags `mime` into the widget and, when `drop` is set, drops it; answers whether the
// widget took the drag.
bool dragInto(QWidget* widget, QMimeData* mime, bool drop) {
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    if (drop) {
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &dropEvent);
    }
    return true;
}
} // namespace

class TestWindowWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }
    void init() { SizeAdapter::instance().setWindowSize(QSize(1000, 700)); }

    void frameGeometryWithAndWithoutTitle_data() {
        QTest::addColumn<bool>("titled");
        QTest::newRow("untitled") << false;
        QTest::newRow("titled") << true;
    }
    void frameGeometryWithAndWithoutTitle() {
        QFETCH(bool, titled);
        WindowWidget window(new QWidget, {.title = titled ? std::optional<QString>(QStringLiteral("Bundle 7"))
                                                          : std::nullopt});
        window.resize(1000, 700);
        window.show();
        const int bottom = 700 - SizeAdapter::scaled(50);
        const int contentHeight = 700 - SizeAdapter::scaled(50) - 82 - 50;
        const QRect frame = window.frameRect();
        QCOMPARE(frame.left(), 74);
        QCOMPARE(frame.right(), 1000 - 74 - 1);
        QCOMPARE(frame.height(), contentHeight);
        QVERIFY(frame.bottom() < bottom);
        QCOMPARE(window.hasSquareTopLeftCorner(), titled);
        QCOMPARE(bool(window.tab()), titled);
        QCOMPARE(window.content()->geometry(), frame.adjusted(WindowWidget::defaultContentPadding, 0,
                                                              -WindowWidget::defaultContentPadding, 0));
        if (titled) {
            QCOMPARE(window.tab()->pos(), QPoint(74, 52));
            // The tab stands on the frame.
            QCOMPARE(window.tab()->geometry().bottom() + 1, frame.top());
        } else {
            // Centred between the top margin and the scaled bottom margin.
            QCOMPARE(frame.top() - WindowWidget::topMargin, bottom - frame.bottom() - 1);
        }
    }

    void contentPaddingIsHonoured() {
        WindowWidget window(new QWidget, {.contentPadding = 0});
        window.resize(1000, 700);
        window.show();
        QCOMPARE(window.content()->x(), 74);
        QCOMPARE(window.content()->width(), 1000 - 2 * 74);
    }

    void dragOverFlagVeilsTheWindow() {
        auto& app = ControllerRegistry::instance().get<AppController>();
        WindowWidget window(new QWidget, {});
        QVERIFY(!window.isDragOverVeilShown());
        app.isDragOver.set(true);
        QVERIFY(window.isDragOverVeilShown());
        app.isDragOver.set(false);
        QVERIFY(!window.isDragOverVeilShown());
    }

    void withoutFilesActionNoDropIsAccepted() {
        WindowWidget window(new QWidget, {});
        window.resize(1000, 700);
        window.show();
        QVERIFY(!window.acceptDrops());
        std::unique_ptr<QMimeData> mime(filesMime({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))}));
        QVERIFY(!dragInto(&window, mime.get(), false));
        QVERIFY(!window.isDragging());
    }

    void droppedFilesArriveAsLocalPathsInOrder() {
        QList<QStringList> received;
        WindowWidget window(new QWidget,
                            {.onAddedFiles = [&received](const QStringList& files) { received << files; }});
        window.resize(1000, 700);
        window.show();
        QVERIFY(window.acceptDrops());
        std::unique_ptr<QMimeData> mime(filesMime({QUrl::fromLocalFile(QStringLiteral("/tmp/b.png")),
                                                   QUrl(QStringLiteral("https://example.org/x.png")),
                                                   QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))}));
        QVERIFY(dragInto(&window, mime.get(), false));
        QVERIFY(window.isDragging());
        QVERIFY(window.dropVeil()->isVisibleTo(&window));
        QCOMPARE(window.dropVeil()->text(), QStringLiteral("Drop here"));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&window, &leave);
        QVERIFY(!window.isDragging());
        QVERIFY(!window.dropVeil()->isVisibleTo(&window));
        QVERIFY(received.isEmpty());

        QVERIFY(dragInto(&window, mime.get(), true));
        QVERIFY(!window.isDragging());
        QCOMPARE(received,
                 (QList<QStringList>{{QStringLiteral("/tmp/b.png"), QStringLiteral("/tmp/a.jpg")}}));

        // Text or web addresses alone are no files.
        std::unique_ptr<QMimeData> web(filesMime({QUrl(QStringLiteral("https://example.org/y.png"))}));
        QVERIFY(!dragInto(&window, web.get(), true));
        QCOMPARE(received.size(), 1);
    }

    void tabWithoutControllerShowsTheTitle() {
        WindowTabWidget tab(QStringLiteral("A rather long bundle name that cannot fit in the tab at all"), {},
                            nullptr);
        QVERIFY(tab.titleLabel());
        QVERIFY(!tab.nameField());
        QCOMPARE(tab.titleLabel()->pos(), QPoint(20, 20));
        QVERIFY(tab.titleLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(tab.titleLabel()->width() <= WindowTabWidget::titleWidth);
        QVERIFY(tab.closeButton());
    }

    // A long title keeps its first letters and ends in "…", also on a renamable tab (whose
    // line edit would show the name's end) and after a rename.
    void longTitlesEndInAnEllipsis_data() {
        QTest::addColumn<bool>("renamable");
        QTest::addColumn<QString>("renamedTo");
        QTest::newRow("title only") << false << QString();
        QTest::newRow("renamable") << true << QString();
        QTest::newRow("renamed") << true << QStringLiteral("Stanica Zagreb-Zapad – Halle 4 – 2024-11-03");
    }
    void longTitlesEndInAnEllipsis() {
        QFETCH(bool, renamable);
        QFETCH(QString, renamedTo);
        HostWindow host;
        QVERIFY(host.exposed());
        TextEditingController controller;
        const QString title = QStringLiteral("Bunde Morvale – Schaltschrank Süd – 1343");
        auto* tab = new WindowTabWidget(title, [] {}, renamable ? &controller : nullptr, &host);
        tab->move(400, 400);
        tab->show();
        if (!renamedTo.isEmpty()) {
            tab->startEditing();
            QVERIFY(tab->nameField()->isVisible());
            QVERIFY(!tab->titleLabel()->isVisible());
            tab->nameField()->setText(renamedTo);
            tab->finishEditing();
        }
        const QString shown = renamedTo.isEmpty() ? title : renamedTo;
        QLabel* label = tab->titleLabel();
        QVERIFY(label && label->isVisible());
        if (renamable)
            QVERIFY(!tab->nameField()->isVisible());
        QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY2(shown.startsWith(label->text().chopped(1)), qPrintable(label->text()));
        QCOMPARE(label->toolTip(), shown);
        const QRect box = label->geometry();
        QVERIFY(box.left() >= WindowTabWidget::titleOffset);
        QVERIFY(box.right() < WindowTabWidget::titleOffset + WindowTabWidget::titleWidth);
        if (renamable)
            QVERIFY(!box.intersects(tab->editButton()->geometry()));
    }

    void tabRenameFlow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("applies");
        QTest::addColumn<QString>("finalText");
        QTest::newRow("new name") << "Bundle 8" << 1 << "Bundle 8";
        QTest::newRow("emptied") << QString() << 0 << "Bundle 7";
    }
    void tabRenameFlow() {
        QFETCH(QString, typed);
        QFETCH(int, applies);
        QFETCH(QString, finalText);
        HostWindow host;
        QVERIFY(host.exposed());
        TextEditingController controller(QStringLiteral("stale"));
        int applied = 0;
        auto* tab = new WindowTabWidget(
            QStringLiteral("Bundle 7"), [&applied] { ++applied; }, &controller, &host);
        // Away from the pointer, which would send the tab enter events of its own.
        tab->move(400, 400);
        tab->show();
        QCOMPARE(controller.text(), QStringLiteral("Bundle 7"));
        QVERIFY(tab->nameField()->isReadOnly());
        QVERIFY(!tab->editButton()->isVisible());
        QVERIFY(!tab->checkButton()->isVisible());

        hover(tab, true);
        QVERIFY(tab->editButton()->isVisible());
        hover(tab, false);
        QVERIFY(!tab->editButton()->isVisible());
        hover(tab, true);
        QTest::mouseClick(tab->editButton(), Qt::LeftButton, {}, tab->editButton()->rect().center());
        QVERIFY(tab->isEditing());
        QVERIFY(!tab->nameField()->isReadOnly());
        QCOMPARE(tab->nameField()->currentFill(), TextInputWidget::greyFill);
        QVERIFY(tab->checkButton()->isVisible());
        QVERIFY(!tab->editButton()->isVisible());

        QLineEdit* edit = tab->nameField()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(tab->checkButton(), Qt::LeftButton, {}, tab->checkButton()->rect().center());
        QVERIFY(!tab->isEditing());
        QVERIFY(tab->nameField()->isReadOnly());
        QCOMPARE(applied, applies);
        QCOMPARE(controller.text(), finalText);
        QCOMPARE(tab->nameField()->text(), finalText);
    }

    void windowPopUpClosesByItsTabOrOutsideTheFrame_data() {
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("close button") << "close";
        QTest::newRow("outside") << "outside";
    }
    void windowPopUpClosesByItsTabOrOutsideTheFrame() {
        QFETCH(QString, closeBy);
        HostWindow host;
        QVERIFY(host.exposed());
        auto* content = new QLabel(QStringLiteral("pictures"));
        auto outcome = start(AppDialogs::openWindowPopUp(content, {.title = QStringLiteral("Bundle 7")}));
        auto* window = qobject_cast<WindowWidget*>(topDialog()->content());
        QVERIFY(window);
        QCOMPARE(window->size(), host.size());
        // Clicks on the frame and the content keep it open.
        QTest::mouseClick(window, Qt::LeftButton, {}, window->frameRect().topLeft() + QPoint(5, 5));
        QTest::mouseClick(content, Qt::LeftButton);
        QVERIFY(!outcome->done);
        if (closeBy == QLatin1String("close")) {
            CloseButtonWidget* close = window->tab()->closeButton();
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        }
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void windowPopUpPassesItsOptionsOn() {
        HostWindow host;
        QVERIFY(host.exposed());
        TextEditingController rename;
        int applied = 0;
        QStringList dropped;
        auto outcome = start(AppDialogs::openWindowPopUp(
            new QWidget, {.contentPadding = 0,
                          .onAddedFiles = [&dropped](const QStringList& files) { dropped << files; },
                          .onNewNameApply = [&applied] { ++applied; },
                          .textEditingController = &rename,
                          .title = QStringLiteral("Steps")}));
        auto* window = qobject_cast<WindowWidget*>(topDialog()->content());
        QCOMPARE(window->content()->x(), 74);
        QCOMPARE(rename.text(), QStringLiteral("Steps"));
        window->tab()->startEditing();
        rename.setText(QStringLiteral("Steps 2"));
        window->tab()->finishEditing();
        QCOMPARE(applied, 1);
        std::unique_ptr<QMimeData> mime(filesMime({QUrl::fromLocalFile(QStringLiteral("/tmp/c.png"))}));
        QVERIFY(dragInto(window, mime.get(), true));
        QCOMPARE(dropped, QStringList{QStringLiteral("/tmp/c.png")});
        AppDialogs::close(window);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 2000);
    }
};

QTEST_MAIN(TestWindowWidget)
#include "tst_window_widget.moc"
