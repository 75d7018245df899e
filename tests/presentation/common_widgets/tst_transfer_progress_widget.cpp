#include "core/transfer_control.h"
#include "kit_test_environment.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/transfer_progress_widget.h"
#include "support/retranslation_check.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>

using namespace kit_test;
using Unit = TransferProgressWidget::Unit;

class TestTransferProgressWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void init() {
        Localization::instance().setLanguage(QStringLiteral("en"));
        m_window = std::make_unique<HostWindow>();
        QVERIFY(m_window->exposed());
    }
    void cleanup() {
        for (DialogRoute* route : AppDialogs::openDialogs())
            route->finish();
        m_window.reset();
    }

    void followsTheTransfer_data() {
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("barMaximum");
        QTest::addColumn<int>("barValue");
        QTest::newRow("count") << Unit::Count << qint64(3) << qint64(60) << "3 / 60" << 1000 << 50;
        QTest::newRow("count, total unknown") << Unit::Count << qint64(3) << qint64(-1) << "3" << 0 << 0;
        QTest::newRow("sizes") << Unit::Bytes << qint64(1'200'000) << qint64(3'400'000) << "1.2 MB / 3.4 MB"
                               << 1000 << 352;
        QTest::newRow("size, total unknown")
            << Unit::Bytes << qint64(1'200'000) << qint64(-1) << "1.2 MB" << 0 << 0;
        // Byte counts past the range of int still give a proportion.
        QTest::newRow("large sizes") << Unit::Bytes << qint64(3'000'000'000) << qint64(6'000'000'000)
                                     << "3.0 GB / 6.0 GB" << 1000 << 500;
        QTest::newRow("nothing to do") << Unit::Count << qint64(0) << qint64(0) << "0 / 0" << 1000 << 1000;
    }
    void followsTheTransfer() {
        QFETCH(Unit, unit);
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(QString, shown);
        QFETCH(int, barMaximum);
        QFETCH(int, barValue);
        auto transfer = std::make_shared<TransferControl>();
        TransferProgressWidget panel(QStringLiteral("downloading_zip"), transfer, unit);
        transfer->report(done, total);
        QCOMPARE(panel.amountLabel()->text(), shown);
        QCOMPARE(panel.bar()->maximum(), barMaximum);
        if (barMaximum > 0)
            QCOMPARE(panel.bar()->value(), barValue);
        QCOMPARE(TransferProgressWidget::amountText(done, total, unit), shown);
    }

    void sizesFollowTheLanguage() {
        auto transfer = std::make_shared<TransferControl>();
        TransferProgressWidget panel(QStringLiteral("downloading_pdf"), transfer, Unit::Bytes);
        transfer->report(1'200'000, 3'400'000);
        Localization::instance().setLanguage(QStringLiteral("de"));
        QCOMPARE(panel.amountLabel()->text(), QStringLiteral("1,2 MB / 3,4 MB"));
    }

    void cancelsByButtonOrEscape_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button clicked") << "click";
        QTest::newRow("button by keyboard") << "space";
        QTest::newRow("escape") << "escape";
        QTest::newRow("escape after a click beside the panel") << "barrier escape";
    }
    void cancelsByButtonOrEscape() {
        QFETCH(QString, how);
        auto transfer = std::make_shared<TransferControl>();
        QSignalSpy cancelled(transfer.get(), &TransferControl::cancelled);
        TransferProgressWidget::Presentation shown =
            TransferProgressWidget::present(QStringLiteral("uploading_pictures"), transfer, Unit::Count);
        TransferProgressWidget* panel = shown.widget();
        QVERIFY(panel);
        QTRY_VERIFY(panel->cancelButton()->hasFocus());
        DialogRoute* route = topDialog();
        QVERIFY(route);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        } else if (how == QLatin1String("space")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            clickBarrier(route);
            QTest::keyClick(route, Qt::Key_Escape);
        }
        QVERIFY(transfer->isCancelled());
        QCOMPARE(cancelled.size(), 1);
        // The owner closes the panel once its transfer has wound down; a click beside it does not.
        QVERIFY(shown.widget());
        QVERIFY(!route->isFinished());
        QVERIFY(panel->cancelButton()->isDisabled());
        shown.close();
        QVERIFY(!shown.widget());
        QVERIFY(AppDialogs::openDialogs().isEmpty());
    }

    void closesWhenItsOwnerLetsGo() {
        auto transfer = std::make_shared<TransferControl>();
        {
            TransferProgressWidget::Presentation shown =
                TransferProgressWidget::present(QStringLiteral("downloading_zip"), transfer, Unit::Bytes);
            QCOMPARE(AppDialogs::openDialogs().size(), 1);
            TransferProgressWidget::Presentation moved = std::move(shown);
            QVERIFY(!shown.widget());
            QVERIFY(moved.widget());
        }
        QVERIFY(AppDialogs::openDialogs().isEmpty());
        QVERIFY(!transfer->isCancelled());
    }

    void retranslates() {
        auto transfer = std::make_shared<TransferControl>();
        TransferProgressWidget::Presentation shown =
            TransferProgressWidget::present(QStringLiteral("downloading_pdf"), transfer, Unit::Bytes);
        QVERIFY(shown.widget());
        transfer->report(2048, -1);
        QCOMPARE(shown.widget()->titleLabel()->text(), translate("downloading_pdf"));
        QVERIFY(shown.widget()->titleLabel()->text() != QStringLiteral("downloading_pdf"));
        ZELMO_VERIFY_RETRANSLATED(shown.widget(), "de");
    }

private:
    std::unique_ptr<HostWindow> m_window;
};

QTEST_MAIN(TestTransferProgressWidget)
#include "tst_transfer_progress_widget.moc"
