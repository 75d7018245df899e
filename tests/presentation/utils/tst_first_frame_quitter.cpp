#include "presentation/utils/first_frame_quitter.h"
#include "support/isolated_program.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {
// A page that counts its paints and may act on each.
class CountingPage : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;
    std::function<void(int)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        ++paints;
        if (onPaint)
            onPaint(paints);
    }
};

// A root window holding one page, the way the program's window holds its current page.
struct Window {
    QWidget root;
    CountingPage* page;
    Window() : page(new CountingPage(&root)) {
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        root.resize(320, 200);
    }
};

const QStringList withOption{QStringLiteral("zelmo-desktop"), QString::fromLatin1(FirstFrameQuitter::option)};

// Ends the event loop with 1 if nothing else did: only there so that a broken quitter fails
// the test instead of hanging it. It dies with the test function.
class SafetyNet {
public:
    explicit SafetyNet(std::function<void()> end) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(end));
        m_timer.start(20000);
    }

private:
    QTimer m_timer;
};
} // namespace

class TestFirstFrameQuitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The program itself, started with the option in an empty home: it ends by itself, with 0.
    void theProgramEndsAfterItsFirstFrameWithTheOption() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        program.setProcessEnvironment(isolatedProgramEnvironment(home));
        program.start(QStringLiteral(ZELMO_DESKTOP_BINARY), {QString::fromLatin1(FirstFrameQuitter::option)});
        QVERIFY2(program.waitForFinished(60000), "the program kept running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void endsOnceAfterTheFirstFrameOnly() {
        Window window;
        QEventLoop loop;
        int ends = 0;
        int paintsAtEnd = -1;
        auto* quitter = FirstFrameQuitter::installIf(withOption, &window.root, [&] {
            ++ends;
            paintsAtEnd = window.page->paints;
            loop.exit(0);
        });
        QVERIFY(quitter);
        QVERIFY(!quitter->hasFired());
        const SafetyNet net([&loop] { loop.exit(1); });
        window.root.show();
        QCOMPARE(loop.exec(), 0);
        QVERIFY(quitter->hasFired());
        QVERIFY(paintsAtEnd >= 1);
        // Later frames (a resize, an update) end nothing more.
        window.root.resize(400, 260);
        window.page->update();
        QTRY_VERIFY(window.page->paints > paintsAtEnd);
        QCoreApplication::processEvents();
        QCOMPARE(ends, 1);
    }

    void withoutTheOptionTheApplicationKeepsRunning_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no arguments") << QStringList{QStringLiteral("zelmo-desktop")};
        QTest::newRow("other options") << QStringList{QStringLiteral("zelmo-desktop"), QStringLiteral("--verbose")};
        QTest::newRow("option as a value") << QStringList{QStringLiteral("zelmo-desktop"),
                                                          QStringLiteral("--quit-after-first-frame=1")};
    }
    void withoutTheOptionTheApplicationKeepsRunning() {
        QFETCH(QStringList, arguments);
        Window window;
        QVERIFY(!FirstFrameQuitter::installIf(arguments, &window.root, [] { QCoreApplication::exit(0); }));
        // The page asks for a second frame after its first and ends the run itself then; an
        // end queued by a quitter after the first frame would come before it.
        window.page->onPaint = [&window](int paints) {
            if (paints == 1)
                QMetaObject::invokeMethod(window.page, [&window] { window.page->update(); }, Qt::QueuedConnection);
            else if (paints == 2)
                QCoreApplication::exit(7);
        };
        const SafetyNet net([] { QCoreApplication::exit(1); });
        window.root.show();
        QCOMPARE(QApplication::exec(), 7);
    }
};

QTEST_MAIN(TestFirstFrameQuitter)
#include "tst_first_frame_quitter.moc"
