#include "core/controller_registry.h"
#include "core/observable.h"
#include "core/service_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {
struct Counter {
    static inline int built = 0;
    explicit Counter(int v) : value(v) { ++built; }
    int value;
};
struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const = 0;
};
struct Implementation final : Interface {
    explicit Implementation(std::shared_ptr<Counter> c) : counter(std::move(c)) {}
    int answer() const override { return counter->value; }
    std::shared_ptr<Counter> counter;
};

class LoggingController : public Controller {
public:
    explicit LoggingController(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    void onInit() override { *m_log << m_name + QStringLiteral(" init"); }
    void onClose() override { *m_log << m_name + QStringLiteral(" close"); }

private:
    QStringList* m_log;
    QString m_name;
};
class OtherController : public LoggingController {
    using LoggingController::LoggingController;
};
} // namespace

class TestRegistries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void servicesAreLazySingletonsWhateverTheOrder() {
        ServiceRegistry registry;
        Counter::built = 0;
        // The interface is registered before what its factory needs.
        registry.registerLazySingleton<Interface>(
            [](ServiceRegistry& r) { return std::make_shared<Implementation>(r.get<Counter>()); });
        registry.registerLazySingleton<Counter>([](ServiceRegistry&) { return std::make_shared<Counter>(42); });
        QCOMPARE(Counter::built, 0);
        QVERIFY(!registry.isCreated<Counter>());

        auto first = registry.get<Interface>();
        QCOMPARE(first->answer(), 42);
        QCOMPARE(Counter::built, 1);
        QCOMPARE(registry.get<Interface>().get(), first.get());
        QCOMPARE(Counter::built, 1);
    }

    void namedInstancesAreSeparate() {
        ServiceRegistry registry;
        registry.registerLazySingleton<Counter>([](ServiceRegistry&) { return std::make_shared<Counter>(1); },
                                                QStringLiteral("main_api_service"));
        registry.registerLazySingleton<Counter>([](ServiceRegistry&) { return std::make_shared<Counter>(2); },
                                                QStringLiteral("no_auth_api_service"));
        QCOMPARE(registry.get<Counter>(QStringLiteral("main_api_service"))->value, 1);
        QCOMPARE(registry.get<Counter>(QStringLiteral("no_auth_api_service"))->value, 2);
        QVERIFY_THROWS_EXCEPTION(ServiceRegistry::Error, registry.get<Counter>());
    }

    void misuseIsAnError() {
        ServiceRegistry registry;
        auto make = [](ServiceRegistry&) { return std::make_shared<Counter>(1); };
        registry.registerLazySingleton<Counter>(make);
        QVERIFY_THROWS_EXCEPTION(ServiceRegistry::Error, registry.registerLazySingleton<Counter>(make));

        registry.get<Counter>();
        QVERIFY_THROWS_EXCEPTION(ServiceRegistry::Error,
                                 registry.registerLazySingleton<Counter>(make, QStringLiteral("late")));

        ServiceRegistry cyclic;
        cyclic.registerLazySingleton<Counter>([](ServiceRegistry& r) {
            r.get<Interface>();
            return std::make_shared<Counter>(1);
        });
        cyclic.registerLazySingleton<Interface>(
            [](ServiceRegistry& r) { return std::make_shared<Implementation>(r.get<Counter>()); });
        QVERIFY_THROWS_EXCEPTION(ServiceRegistry::Error, cyclic.get<Counter>());
    }

    void controllersLiveUntilTheirScreenCloses() {
        QStringList log;
        ControllerRegistry registry;
        auto* screen = new QObject;
        registry.put(std::make_unique<LoggingController>(&log, QStringLiteral("permanent")));
        registry.put(std::make_unique<OtherController>(&log, QStringLiteral("screen")), screen);
        QCOMPARE(log, QStringList({QStringLiteral("permanent init"), QStringLiteral("screen init")}));
        QVERIFY(registry.find<OtherController>());

        delete screen;
        QVERIFY(!registry.find<OtherController>());
        QVERIFY(registry.find<LoggingController>());
        QCOMPARE(log.last(), QStringLiteral("screen close"));

        // Putting a second controller of a type closes the first.
        registry.put(std::make_unique<LoggingController>(&log, QStringLiteral("replacement")));
        QCOMPARE(log.mid(3), QStringList({QStringLiteral("permanent close"), QStringLiteral("replacement init")}));
        QVERIFY(registry.remove<LoggingController>());
        QVERIFY(!registry.remove<LoggingController>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.get<LoggingController>());
    }

    void observableNotifiesOnRealChanges() {
        Observable<int> value(1);
        QSignalSpy spy(&value, &ObservableBase::changed);
        value.set(1);
        QCOMPARE(spy.count(), 0);
        value.set(2);
        QCOMPARE(spy.count(), 1);
        value.update([](int& v) { v += 1; });
        QCOMPARE(value.get(), 3);
        QCOMPARE(spy.count(), 2);

        QList<int> seen;
        QObject context;
        value.watch(&context, [&](int v) { seen << v; });
        value.set(4);
        QCOMPARE(seen, QList<int>({3, 4}));
    }
};

QTEST_GUILESS_MAIN(TestRegistries)
#include "tst_registries.moc"
