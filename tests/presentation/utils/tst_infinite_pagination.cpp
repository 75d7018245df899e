#include "core/api_failure.h"
#include "core/local_failure.h"
#include "core/service_registry.h"
#include "di/modules/user_injection_container.h"
#include "domain/modules/user/usecases/get_users_use_case.h"
#include "presentation/utils/infinite_pagination.h"
#include "support/gate.h"
#include "support/network_testbed.h"
#include "support/temp_record_store.h"

#include <QListWidget>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

namespace {

using Pagination = InfinitePagination<QString, QString>;

// A server list of `total` rows named "<filter>-<n>", served page by page. Every request is
// recorded and waits at a gate of its own: open (answers at once), shut (held until the test
// opens it) or opened from the event loop (answers later, as a network would).
class FakePages {
public:
    enum class Replies { immediate, held, later };
    struct Call {
        QString filter;
        InfinitePaginationParams page;
    };

    int total = 0;
    Replies replies = Replies::immediate;
    QList<Call> calls;
    QList<std::shared_ptr<Gate>> gates;
    int served = 0;
    // The next requests fail with these, in turn; a null entry throws instead.
    QList<FailurePtr> failures;
    bool throwNext = false;

    Pagination::PageSource source() {
        return [this](QString filter, InfinitePaginationParams page) {
            return serve(this, std::move(filter), page);
        };
    }

    QList<int> requestedPages() const {
        QList<int> pages;
        for (const Call& call : calls)
            pages << call.page.currentPage;
        return pages;
    }
    QStringList rows(const QString& filter, int count) const {
        QStringList list;
        for (int n = 1; n <= count; ++n)
            list << QStringLiteral("%1-%2").arg(filter).arg(n);
        return list;
    }
    void openAll() {
        for (const auto& gate : std::as_const(gates))
            gate->open();
    }

private:
    static QCoro::Task<Result<QList<QString>>> serve(FakePages* pages, QString filter,
                                                     InfinitePaginationParams page) {
        pages->calls.append(Call{filter, page});
        auto gate = std::make_shared<Gate>();
        if (pages->replies != Replies::immediate)
            gate->shut();
        if (pages->replies == Replies::later)
            QMetaObject::invokeMethod(gate.get(), &Gate::open, Qt::QueuedConnection);
        pages->gates.append(gate);
        const FailurePtr failure = pages->failures.isEmpty() ? nullptr : pages->failures.takeFirst();
        const bool throws = std::exchange(pages->throwNext, false);

        co_await gate->pass();
        ++pages->served;
        if (throws)
            throw std::runtime_error("the source broke");
        if (failure)
            co_return Result<QList<QString>>(failure);
        QList<QString> rows;
        const int first = (page.currentPage - 1) * page.perPage + 1;
        for (int n = first; n < first + page.perPage && n <= pages->total; ++n)
            rows << QStringLiteral("%1-%2").arg(filter).arg(n);
        co_return Result<QList<QString>>(rows);
    }
};

// Runs what is already queued, and what that queues in turn, a few rounds deep, so that a test
// can tell that no further request is coming. Ordered by the event queue, not by a clock.
bool drainEvents() {
    for (int round = 0; round < 6; ++round) {
        bool reached = false;
        QTimer::singleShot(0, qApp, [&reached] { reached = true; });
        if (!QTest::qWaitFor([&reached] { return reached; }, 5000))
            return false;
    }
    return true;
}

constexpr int rowHeight = 20;

// The screens' two kinds of scrolling view, showing the loaded rows at 20 pixels each.
enum class ViewKind { list, scrollArea };

class RowsView {
public:
    RowsView(ViewKind kind, Pagination& pagination, QWidget* parent = nullptr) {
        if (kind == ViewKind::list) {
            auto* list = new QListWidget(parent);
            list->setUniformItemSizes(true);
            m_view = list;
            pagination.items.watch(list, [list](const QList<QString>& items) {
                list->clear();
                for (const QString& item : items)
                    (new QListWidgetItem(item, list))->setSizeHint(QSize(100, rowHeight));
            });
        } else {
            auto* area = new QScrollArea(parent);
            area->setWidgetResizable(true);
            auto* content = new QWidget;
            auto* rows = new QVBoxLayout(content);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            rows->addStretch();
            area->setWidget(content);
            m_view = area;
            // Row widgets, as the screens build them: shown by their layout, one event later.
            pagination.items.watch(area, [content, rows](const QList<QString>& items) {
                while (rows->count() > 1) {
                    QLayoutItem* item = rows->takeAt(0);
                    delete item->widget();
                    delete item;
                }
                for (int index = 0; index < items.size(); ++index) {
                    auto* row = new QWidget(content);
                    row->setFixedSize(100, rowHeight);
                    rows->insertWidget(index, row);
                }
            });
        }
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!parent)
            m_owned.reset(m_view);
    }

    QAbstractScrollArea* view() const { return m_view; }
    QAbstractScrollArea* operator->() const { return m_view; }

private:
    QAbstractScrollArea* m_view = nullptr;
    std::unique_ptr<QAbstractScrollArea> m_owned;
};

} // namespace

Q_DECLARE_METATYPE(ViewKind)
Q_DECLARE_METATYPE(FailurePtr)

class TestInfinitePagination : public QObject {
    Q_OBJECT
private:
    FakePages pages;

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelmo.failure=false")); }
    void init() { pages = FakePages(); }
    // A held reply that nobody opened would keep its coroutine frame for ever.
    void cleanup() { pages.openAll(); }

    void pagesEndWithTheFirstShortOne_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QList<int>>("requested");
        QTest::newRow("short first page") << 5 << 20 << QList<int>{1};
        QTest::newRow("empty list") << 0 << 20 << QList<int>{1};
        QTest::newRow("short third page") << 25 << 10 << QList<int>{1, 2, 3};
        QTest::newRow("whole pages need an empty one") << 20 << 10 << QList<int>{1, 2, 3};
    }
    void pagesEndWithTheFirstShortOne() {
        QFETCH(int, total);
        QFETCH(int, perPage);
        QFETCH(QList<int>, requested);
        pages.total = total;
        Pagination pagination(pages.source(), QStringLiteral("a"), perPage);
        while (pagination.loadNextPage()) {
        }
        QCOMPARE(pages.requestedPages(), requested);
        for (const FakePages::Call& call : std::as_const(pages.calls))
            QCOMPARE(call.page.perPage, perPage);
        QVERIFY(pagination.isLastPage());
        QVERIFY(!pagination.canGetNextPage());
        QCOMPARE(pagination.items.get(), pages.rows(QStringLiteral("a"), total));
    }

    void replyOfReplacedParamsIsDropped_data() {
        QTest::addColumn<bool>("oldFirst");
        QTest::addColumn<bool>("oldFails");
        QTest::newRow("old reply before the new one") << true << false;
        QTest::newRow("old failure before the new reply") << true << true;
        QTest::newRow("old reply after the new one") << false << false;
        QTest::newRow("old failure after the new reply") << false << true;
    }
    void replyOfReplacedParamsIsDropped() {
        QFETCH(bool, oldFirst);
        QFETCH(bool, oldFails);
        pages.total = 30;
        pages.replies = FakePages::Replies::held;
        if (oldFails)
            pages.failures << std::make_shared<ApiFailure>(Json(), 500, QStringLiteral("x"),
                                                           QStringLiteral("boom"));
        Pagination pagination(pages.source(), QStringLiteral("old"), 10);
        pagination.params = QStringLiteral("new");
        pagination.reset();
        QCOMPARE(pages.calls.size(), 2);
        QCOMPARE(pages.calls[1].filter, QStringLiteral("new"));
        QCOMPARE(pages.calls[1].page, (InfinitePaginationParams{10, 1}));

        QSignalSpy itemChanges(&pagination.items, &ObservableBase::changed);
        if (oldFirst) {
            pages.gates[0]->open();
            QTRY_COMPARE_WITH_TIMEOUT(pages.served, 1, 5000);
            QCOMPARE(itemChanges.count(), 0);
            QVERIFY(pagination.isLoading.get()); // the new request is still out
            QCOMPARE(pagination.currentPage(), 1);
            QVERIFY(!pagination.failure.get());
            pages.gates[1]->open();
            QTRY_COMPARE_WITH_TIMEOUT(pages.served, 2, 5000);
        } else {
            pages.gates[1]->open();
            QTRY_COMPARE_WITH_TIMEOUT(pages.served, 1, 5000);
            itemChanges.clear();
            pages.gates[0]->open();
            QTRY_COMPARE_WITH_TIMEOUT(pages.served, 2, 5000);
            QCOMPARE(itemChanges.count(), 0);
        }
        QCOMPARE(pagination.items.get(), pages.rows(QStringLiteral("new"), 10));
        QVERIFY(!pagination.isLoading.get());
        QCOMPARE(pagination.currentPage(), 2);
        QVERIFY(!pagination.failure.get());
    }

    void failedPageStaysUntilRetried_data() {
        QTest::addColumn<int>("failingPage");
        QTest::addColumn<FailurePtr>("failure"); // null: the source throws
        QTest::addColumn<QString>("messageKey");
        const FailurePtr refused = std::make_shared<ApiFailure>(Json(), 403, QStringLiteral("no"),
                                                                QStringLiteral("permission_denied"));
        const FailurePtr refusedWithoutKey =
            std::make_shared<ApiFailure>(Json(), 500, QStringLiteral("x"), QString());
        const FailurePtr local = std::make_shared<LocalFailure>(QStringLiteral("socket closed"));
        QTest::newRow("server refusal, page 2") << 2 << refused << "permission_denied";
        QTest::newRow("refusal without a key, page 2") << 2 << refusedWithoutKey << "something_went_wrong";
        QTest::newRow("local failure, page 2") << 2 << local << "something_went_wrong";
        QTest::newRow("source throws, page 2") << 2 << FailurePtr() << "something_went_wrong";
        QTest::newRow("server refusal, first page") << 1 << refused << "permission_denied";
    }
    void failedPageStaysUntilRetried() {
        QFETCH(int, failingPage);
        QFETCH(FailurePtr, failure);
        QFETCH(QString, messageKey);
        pages.total = 50;
        const auto failNext = [&] {
            if (failure)
                pages.failures << failure;
            else
                pages.throwNext = true;
        };
        if (failingPage == 1)
            failNext();
        Pagination pagination(pages.source(), QStringLiteral("a"), 10);
        if (failingPage == 2) {
            QVERIFY(!pagination.retry()); // nothing failed yet
            failNext();
            QVERIFY(pagination.loadNextPage());
        }
        const int loadedBefore = (failingPage - 1) * 10;
        QVERIFY(pagination.failure.get().has_value());
        QCOMPARE(pagination.failure.get()->messageKey, messageKey);
        QCOMPARE(pagination.failure.get()->page, failingPage);
        QCOMPARE(pagination.items.get().size(), loadedBefore);
        QVERIFY(!pagination.isLoading.get());
        QCOMPARE(pagination.currentPage(), failingPage);
        QVERIFY(!pagination.isLastPage());

        QVERIFY(pagination.retry());
        QCOMPARE(pages.calls.last().page.currentPage, failingPage);
        QVERIFY(!pagination.failure.get().has_value());
        QCOMPARE(pagination.items.get(), pages.rows(QStringLiteral("a"), loadedBefore + 10));
        QCOMPARE(pagination.currentPage(), failingPage + 1);
    }

    void updateItemReplacesTheFirstMatchOnly_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("notifications");
        QTest::newRow("no match") << "zz" << QStringList{"a-1", "a-2", "a-1"} << 0;
        QTest::newRow("first of two matches") << "a-1" << QStringList{"new", "a-2", "a-1"} << 1;
    }
    void updateItemReplacesTheFirstMatchOnly() {
        QFETCH(QString, wanted);
        QFETCH(QStringList, expected);
        QFETCH(int, notifications);
        pages.total = 2;
        Pagination pagination(pages.source(), QStringLiteral("a"), 10);
        pagination.items.update([](QList<QString>& items) { items << QStringLiteral("a-1"); });
        QSignalSpy itemChanges(&pagination.items, &ObservableBase::changed);
        const bool replaced = pagination.updateItem([&wanted](const QString& item) { return item == wanted; },
                                                    QStringLiteral("new"));
        QCOMPARE(replaced, notifications == 1);
        QCOMPARE(pagination.items.get(), expected);
        QCOMPARE(itemChanges.count(), notifications);
    }

    void loaderMayGoWhileWorkIsPending_data() {
        QTest::addColumn<bool>("pageOut");
        QTest::newRow("a page on its way") << true;
        QTest::newRow("a view check queued") << false;
    }
    void loaderMayGoWhileWorkIsPending() {
        QFETCH(bool, pageOut);
        pages.total = 30;
        pages.replies = pageOut ? FakePages::Replies::held : FakePages::Replies::immediate;
        QListWidget list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto loader = std::make_unique<Pagination>(pages.source(), QStringLiteral("a"), 2);
        loader->attach(&list); // queues a look at the view
        loader.reset();
        pages.openAll();
        QTRY_COMPARE_WITH_TIMEOUT(pages.served, 1, 5000);
        QVERIFY(drainEvents());
        QCOMPARE(pages.calls.size(), 1);
    }

    void usersUseCasePlugsInWithOneLambda() {
        test_support::TempRecordStore store;
        NetworkTestbed bed;
        bed.sessions().setToken(QStringLiteral("a.eyJzdWIiOiIxIn0.c"));
        userInjectionContainer(ServiceRegistry::instance());
        const Json user{
            {"id", "1"},        {"username", "ana"},          {"last_activity", "2024-03-05T10:00:00.000Z"},
            {"email", nullptr}, {"profile_picture", nullptr}, {"role", "ADMIN"},
            {"mobile", false},  {"app_version", "1.0.0"}};
        bed.fake()->addReply("GET", "/v1/user", CannedReply::json(200, {{"data", {user}}}));
        const std::shared_ptr<GetUsersUseCase> useCase = ServiceRegistry::instance().get<GetUsersUseCase>();

        InfinitePagination<UserEntity, GetUsersParams> users(
            [useCase](GetUsersParams params, InfinitePaginationParams page) {
                return useCase->call(params, page);
            });

        QTRY_VERIFY_WITH_TIMEOUT(!users.isLoading.get(), 5000);
        QCOMPARE(users.items.get().size(), 1);
        QCOMPARE(users.items.get().first().username, QStringLiteral("ana"));
        QVERIFY(users.isLastPage());
        const RecordedRequest request = bed.fake()->requestsTo(QStringLiteral("/v1/user")).last();
        QCOMPARE(request.queryValue(QStringLiteral("limit")), QStringLiteral("20"));
        QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("1"));
    }

    // The view rules: a view left without a scroll extent asks for more, in the normal page size.
    void pagesFillTheView_data() {
        QTest::addColumn<ViewKind>("kind");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("viewHeight");
        QTest::addColumn<QList<int>>("requested");
        for (const ViewKind kind : {ViewKind::list, ViewKind::scrollArea}) {
            const char* name = kind == ViewKind::list ? "list" : "scroll area";
            // 2 rows = 40 px a page: 3 pages (120 px) are the first to overflow 100 px.
            QTest::addRow("%s: fills until it can scroll", name)
                << kind << 100 << 2 << 100 << QList<int>{1, 2, 3};
            QTest::addRow("%s: fills until the list ends", name)
                << kind << 5 << 2 << 300 << QList<int>{1, 2, 3};
            QTest::addRow("%s: one page already scrolls", name) << kind << 100 << 10 << 100 << QList<int>{1};
        }
    }
    void pagesFillTheView() {
        QFETCH(ViewKind, kind);
        QFETCH(int, total);
        QFETCH(int, perPage);
        QFETCH(int, viewHeight);
        QFETCH(QList<int>, requested);
        pages.total = total;
        pages.replies = FakePages::Replies::later;
        Pagination pagination(pages.source(), QStringLiteral("a"), perPage);
        RowsView view(kind, pagination);
        view->setFixedSize(200, viewHeight);
        pagination.attach(view.view());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.view()));

        QTRY_COMPARE_WITH_TIMEOUT(pages.requestedPages(), requested, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!pagination.isLoading.get(), 5000);
        QVERIFY(drainEvents());
        QCOMPARE(pages.requestedPages(), requested);
        for (const FakePages::Call& call : std::as_const(pages.calls))
            QCOMPARE(call.page.perPage, perPage);
        const int loaded = std::min(total, int(requested.size()) * perPage);
        QCOMPARE(pagination.items.get(), pages.rows(QStringLiteral("a"), loaded));
        QCOMPARE(pagination.isLastPage(), loaded == total);
        QVERIFY(view->verticalScrollBar()->maximum() > 0 || pagination.isLastPage());
    }

    void hiddenOrFlatViewsAreNotFilled_data() {
        QTest::addColumn<bool>("flat");
        QTest::newRow("hidden, then shown") << false;
        QTest::newRow("no height, then grown") << true;
    }
    void hiddenOrFlatViewsAreNotFilled() {
        QFETCH(bool, flat);
        pages.total = 100;
        pages.replies = FakePages::Replies::later;
        QWidget window;
        window.resize(300, 300);
        Pagination pagination(pages.source(), QStringLiteral("a"), 2);
        RowsView view(ViewKind::list, pagination, &window);
        view->setGeometry(0, 0, 200, flat ? 0 : 100);
        if (!flat)
            view->hide();
        pagination.attach(view.view());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTRY_COMPARE_WITH_TIMEOUT(pages.served, 1, 5000);
        QVERIFY(drainEvents());
        QCOMPARE(pages.requestedPages(), QList<int>{1});

        if (flat)
            view->resize(200, 100);
        else
            view->show();
        QTRY_COMPARE_WITH_TIMEOUT(pages.requestedPages(), (QList<int>{1, 2, 3}), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!pagination.isLoading.get(), 5000);
        QVERIFY(drainEvents());
        QCOMPARE(pages.calls.size(), 3);
    }

    // Scrolling: 10 rows of 20 px a page in a 100 px view. One page: max 100, threshold 65;
    // two pages: max 300, threshold (0.3 * 300 + 300) / 3 = 230.
    void scrollingPastTheThresholdAsksForTheNextPage_data() {
        QTest::addColumn<int>("loadedPages");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("asks");
        QTest::newRow("one page, at the threshold") << 1 << 65 << false;
        QTest::newRow("one page, past it") << 1 << 66 << true;
        QTest::newRow("two pages, at the threshold") << 2 << 230 << false;
        QTest::newRow("two pages, past it") << 2 << 231 << true;
    }
    void scrollingPastTheThresholdAsksForTheNextPage() {
        QFETCH(int, loadedPages);
        QFETCH(int, offset);
        QFETCH(bool, asks);
        pages.total = 100;
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setFixedSize(200, 100);
        auto* content = new QWidget;
        content->resize(100, 0);
        area.setWidget(content);
        Pagination pagination(pages.source(), QStringLiteral("a"), 10);
        pagination.items.watch(content, [content](const QList<QString>& items) {
            content->resize(100, int(items.size()) * rowHeight);
        });
        pagination.attach(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* bar = area.verticalScrollBar();
        if (loadedPages == 2) {
            bar->setValue(bar->maximum());
            QCOMPARE(pages.calls.size(), 2);
        }
        QCOMPARE(bar->maximum(), loadedPages * 10 * rowHeight - 100);
        QCOMPARE(pagination.currentPage(), loadedPages + 1);

        bar->setValue(offset);
        QCOMPARE(bar->value(), offset);
        QCOMPARE(pages.calls.size(), loadedPages + (asks ? 1 : 0));
        if (asks)
            QCOMPARE(pages.calls.last().page, (InfinitePaginationParams{10, loadedPages + 1}));
    }

    void scrollingAsksOnceWhileAPageIsOut() {
        pages.total = 100;
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setFixedSize(200, 100);
        auto* content = new QWidget;
        area.setWidget(content);
        Pagination pagination(pages.source(), QStringLiteral("a"), 10);
        pagination.items.watch(content, [content](const QList<QString>& items) {
            content->resize(100, int(items.size()) * rowHeight);
        });
        pagination.attach(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        pages.replies = FakePages::Replies::held;
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(80);
        bar->setValue(90);
        bar->setValue(bar->maximum());
        QCOMPARE(pages.requestedPages(), (QList<int>{1, 2}));
        QVERIFY(pagination.isLoading.get());

        pages.gates.last()->open();
        QTRY_COMPARE_WITH_TIMEOUT(pagination.items.get().size(), 20, 5000);
        QVERIFY(!pagination.isLoading.get());
        QCOMPARE(pagination.items.get(), pages.rows(QStringLiteral("a"), 20));
    }
};

QTEST_MAIN(TestInfinitePagination)
#include "tst_infinite_pagination.moc"
