#include "core/stream.h"

#include <QTest>

class TestStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eventsBeforeListeningAreBuffered() {
        StreamController<int> controller;
        controller.add(1);
        controller.add(2);
        QList<int> seen;
        bool done = false;
        controller.stream().listen([&](int v) { seen << v; }, [&] { done = true; });
        controller.add(3);
        QCOMPARE(seen, QList<int>({1, 2, 3}));
        QVERIFY(!done);
        controller.close();
        QVERIFY(done);
        controller.add(4);
        QCOMPARE(seen.size(), 3);
    }

    void closeBeforeListeningDeliversEventsThenDone() {
        StreamController<int> controller;
        controller.add(7);
        controller.close();
        QList<int> seen;
        int doneCalls = 0;
        controller.stream().listen([&](int v) { seen << v; }, [&] { ++doneCalls; });
        QCOMPARE(seen, QList<int>({7}));
        QCOMPARE(doneCalls, 1);
    }

    void cancelStopsDeliveryAndOneListenerOnly() {
        StreamController<int> controller;
        QList<int> seen;
        auto subscription = controller.stream().listen([&](int v) { seen << v; });
        QVERIFY(subscription.isActive());
        controller.add(1);
        subscription.cancel();
        QVERIFY(!subscription.isActive());
        controller.add(2);
        QCOMPARE(seen, QList<int>({1}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, controller.stream().listen([](int) {}));
    }

    void handlerAddingToItsOwnStreamKeepsOrder() {
        StreamController<int> controller;
        QList<int> seen;
        controller.stream().listen([&](int v) {
            seen << v;
            if (v == 1)
                controller.add(2);
            seen << -v;
        });
        controller.add(1);
        QCOMPARE(seen, QList<int>({1, -1, 2, -2}));
    }
};

QTEST_GUILESS_MAIN(TestStream)
#include "tst_stream.moc"
