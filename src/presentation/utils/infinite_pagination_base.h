#pragma once

#include "core/observable.h"
#include "models/common/infinite_pagination_params.h"
#include "presentation/utils/page_failure.h"

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>
#include <optional>

class Failure;

// The part of a paged list that does not depend on the item type: page bookkeeping, the
// generation of the parameters in force, the failure state and the attachment to the scrolling
// view that shows the list. InfinitePagination<Item, Params> adds the items and the page source.
//
// Pages are asked for in three situations: at construction and reset(); when the user scrolls
// into the last loaded page (the threshold below); and while the loaded rows do not fill the view
// (no scroll extent yet), so that the user has something to scroll. The last two only while no
// page is in flight, the list has not ended and no failure is pending.
class InfinitePaginationBase : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultPerPage = 20;

    ~InfinitePaginationBase() override;

    // A page request is in flight.
    Observable<bool> isLoading{false};
    // The page that could not be loaded, until a page arrives again. The list keeps what it had.
    Observable<std::optional<PageFailure>> failure;
    // The page size of the next request; the owner may change it between loads. A value below
    // one is sent as one.
    int perPage;

    // The number of the next page to ask for (1 before the first page has arrived).
    int currentPage() const { return m_currentPage; }
    // The last page arrived shorter than a page: nothing more to load until reset().
    bool isLastPage() const { return m_isLastPage; }
    bool canGetNextPage() const { return !m_isLastPage && !isLoading.get(); }

    // Starts over from page 1 with the current params; a reply still on its way for the earlier
    // parameters is dropped whole when it arrives.
    void reset();
    // The same list again (the user's refresh): reset(), telling the views to keep their place.
    void refresh();
    // Asks for the next page when canGetNextPage(); true when a request was started.
    bool loadNextPage();
    // Asks again for the page that failed; true when a request was started.
    bool retry();

    // The scrolling view that shows the items (one at a time; nullptr detaches). The loader reads
    // its vertical scroll bar and asks for pages as described above; it never scrolls it.
    void attach(QAbstractScrollArea* view);
    QAbstractScrollArea* attachedView() const { return m_view; }

Q_SIGNALS:
    // Sent by reset() and refresh() before the list is emptied; `sameList` for a refresh.
    void restarting(bool sameList);

protected:
    InfinitePaginationBase(int perPage, QObject* parent);

    // Starts the request of one page. Its outcome comes back through pageArrived() or
    // pageFailed(), after the owner checked isCurrent(generation).
    virtual void requestPage(InfinitePaginationParams page, quint64 generation) = 0;
    // Empties the list and tells its watchers.
    virtual void clearItems() = 0;

    void startLoad();
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // The items of a page were appended; `count` of them.
    void pageArrived(qsizetype count);
    void pageFailed(const Failure& failure);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();
    void onScrolled(int value);
    void scheduleFillCheck();
    void fillView();

    int m_currentPage = 1;
    bool m_isLastPage = false;
    quint64 m_generation = 0;
    QPointer<QAbstractScrollArea> m_view;
    // The same view, only compared with: events arrive while a view is half destroyed.
    const QObject* m_viewIdentity = nullptr;
    QList<QMetaObject::Connection> m_viewConnections;
    quint64 m_fillCheckSerial = 0; // only the latest scheduled check runs
    bool m_settling = false;
};
