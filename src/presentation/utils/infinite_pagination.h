#pragma once

#include "core/local_failure.h"
#include "core/observable.h"
#include "core/result.h"
#include "models/common/infinite_pagination_params.h"
#include "presentation/utils/infinite_pagination_base.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <exception>
#include <functional>
#include <utility>

// A list loaded page by page from a paged use case, for the owner's filter record `Params`:
//
//     InfinitePagination<UserEntity, GetUsersParams> users(
//         [useCase](GetUsersParams params, InfinitePaginationParams page) { return useCase->call(params,
//         page); });
//
// The first page is asked for at construction. `items` holds everything loaded so far, in the
// order received; the rest of the state and the scrolling view are InfinitePaginationBase's.
//
// The page source is copied into every request and kept until its reply, so it may capture what
// it needs by value; the loader may be destroyed while a page is on its way.
template <typename Item, typename Params> class InfinitePagination final : public InfinitePaginationBase {
public:
    using PageSource = std::function<QCoro::Task<Result<QList<Item>>>(Params, InfinitePaginationParams)>;

    explicit InfinitePagination(PageSource source, Params initialParams = Params{},
                                int initialPerPage = defaultPerPage, QObject* parent = nullptr)
        : InfinitePaginationBase(initialPerPage, parent), params(std::move(initialParams)),
          m_source(std::move(source)) {
        startLoad();
    }

    Observable<QList<Item>> items;
    // Sent with every request; the owner replaces it, then calls reset().
    Params params;

    // Replaces, in place, the first item for which `test` holds, and tells the watchers.
    // Nobody is told when no item matches. True when an item was replaced.
    bool updateItem(const std::function<bool(const Item&)>& test, Item item) {
        const QList<Item>& current = items.get();
        for (qsizetype index = 0; index < current.size(); ++index) {
            if (test(current.at(index))) {
                items.update([&](QList<Item>& list) { list[index] = std::move(item); });
                return true;
            }
        }
        return false;
    }

protected:
    void requestPage(InfinitePaginationParams page, quint64 generation) override {
        load(QPointer<InfinitePagination>(this), m_source, params, page, generation);
    }

    void clearItems() override {
        items.update([](QList<Item>& list) { list.clear(); });
    }

private:
    static QCoro::Task<> load(QPointer<InfinitePagination> self, PageSource source, Params params,
                              InfinitePaginationParams page, quint64 generation) {
        Result<QList<Item>> result;
        try {
            QCoro::Task<Result<QList<Item>>> pending = source(std::move(params), page);
            result = co_await pending;
        } catch (const std::exception& error) {
            result = Result<QList<Item>>(std::make_shared<LocalFailure>(error));
        } catch (...) {
            result = Result<QList<Item>>(std::make_shared<LocalFailure>(QStringLiteral("unknown exception")));
        }
        if (self)
            self->complete(generation, std::move(result));
    }

    void complete(quint64 generation, Result<QList<Item>> result) {
        // A reply for parameters that a reset replaced: the new request governs the state.
        if (!isCurrent(generation))
            return;
        if (result.isFailure()) {
            pageFailed(*result.failure());
            return;
        }
        QList<Item>& page = result.value();
        const qsizetype count = page.size();
        items.update([&page](QList<Item>& list) { list.append(std::move(page)); });
        pageArrived(count);
    }

    PageSource m_source;
};
