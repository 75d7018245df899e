#include "presentation/utils/infinite_pagination_base.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {
// Views lay new rows out later than the change that added them: item views on a zero timer,
// which runs after posted calls, scroll areas when their content's layout request is handled.
// Lays the rows out now, so the scroll range read next is that of the rows present.
void settleLayout(QAbstractScrollArea* view) {
    if (auto* items = qobject_cast<QAbstractItemView*>(view)) {
        items->doItemsLayout();
        return;
    }
    if (auto* area = qobject_cast<QScrollArea*>(view)) {
        QCoreApplication::sendPostedEvents(area->widget(), QEvent::LayoutRequest);
        QEvent request(QEvent::LayoutRequest); // recomputes the area's range from its content
        QCoreApplication::sendEvent(area, &request);
    }
}
} // namespace

InfinitePaginationBase::InfinitePaginationBase(int perPage, QObject* parent)
    : QObject(parent), perPage(perPage) {}

InfinitePaginationBase::~InfinitePaginationBase() {
    if (m_view)
        m_view->removeEventFilter(this);
}

void InfinitePaginationBase::reset() {
    Q_EMIT restarting(false);
    restart();
}

void InfinitePaginationBase::refresh() {
    Q_EMIT restarting(true);
    restart();
}

void InfinitePaginationBase::restart() {
    ++m_generation;
    m_currentPage = 1;
    m_isLastPage = false;
    clearItems();
    startLoad();
}

bool InfinitePaginationBase::loadNextPage() {
    if (!canGetNextPage())
        return false;
    startLoad();
    return true;
}

bool InfinitePaginationBase::retry() {
    if (!failure.get() || isLoading.get())
        return false;
    startLoad();
    return true;
}

void InfinitePaginationBase::startLoad() {
    isLoading.set(true);
    // The server answers limit=0 with everything it has; a page is never empty by request.
    const InfinitePaginationParams page{std::max(1, perPage), m_currentPage};
    requestPage(page, m_generation);
}

void InfinitePaginationBase::pageArrived(qsizetype count) {
    // Read at completion: a page size changed while the request was out decides here.
    m_isLastPage = count < perPage;
    if (!m_isLastPage)
        ++m_currentPage;
    failure.set(std::nullopt);
    isLoading.set(false);
    scheduleFillCheck();
}

void InfinitePaginationBase::pageFailed(const Failure& pageFailure) {
    m_isLastPage = false;
    failure.set(PageFailure::of(pageFailure, m_currentPage));
    isLoading.set(false);
}

void InfinitePaginationBase::attach(QAbstractScrollArea* view) {
    for (const QMetaObject::Connection& connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    m_viewIdentity = view;
    if (!view)
        return;
    QScrollBar* bar = view->verticalScrollBar();
    m_viewConnections << connect(bar, &QScrollBar::valueChanged, this, &InfinitePaginationBase::onScrolled);
    m_viewConnections << connect(bar, &QScrollBar::rangeChanged, this,
                                 &InfinitePaginationBase::scheduleFillCheck);
    view->installEventFilter(this);
    scheduleFillCheck();
}

bool InfinitePaginationBase::eventFilter(QObject* watched, QEvent* event) {
    // A view that becomes visible or grows may have room for more rows.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && watched == m_viewIdentity)
        scheduleFillCheck();
    return QObject::eventFilter(watched, event);
}

void InfinitePaginationBase::onScrolled(int value) {
    if (!m_view || !canGetNextPage())
        return;
    // Roughly: once the user is 30 % of a page into the last loaded page.
    const double max = m_view->verticalScrollBar()->maximum();
    const double pages = m_currentPage;
    const double threshold = (0.3 * max + max * (pages - 1)) / pages;
    if (value > threshold)
        loadNextPage();
}

void InfinitePaginationBase::scheduleFillCheck() {
    if (m_view.isNull() || m_settling)
        return; // without a view nothing to fill; the check under way reads the range after settling
    // Queued, and only the latest one runs: the owner's screen adds the rows when the items
    // change (showing new row widgets is itself queued), and the range is read once everything
    // posted before is done. Range signals raised inside a view's own layout pass are answered
    // the same way, never from within that pass.
    const quint64 serial = ++m_fillCheckSerial;
    const auto check = [this, serial] {
        if (serial == m_fillCheckSerial)
            fillView();
    };
    QMetaObject::invokeMethod(this, check, Qt::QueuedConnection);
}

void InfinitePaginationBase::fillView() {
    QAbstractScrollArea* view = m_view;
    // A hidden or flat view has no room to fill: without this a hidden list would load to its end.
    if (!view || m_currentPage == 1 || !canGetNextPage() || failure.get() || !view->isVisible() ||
        view->viewport()->height() <= 0)
        return;
    m_settling = true;
    settleLayout(view);
    m_settling = false;
    if (view->verticalScrollBar()->maximum() == 0)
        loadNextPage();
}
