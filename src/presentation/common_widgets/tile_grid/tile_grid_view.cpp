#include "presentation/common_widgets/tile_grid/tile_grid_view.h"

#include "presentation/common_widgets/tile_grid/tile_grid_delegate.h"
#include "presentation/common_widgets/tile_grid/tile_roles.h"
#include "presentation/common_widgets/tile_grid/tile_sections_model.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
// A tile the keyboard moves onto is kept this far inside the viewport.
constexpr int kScrollMargin = 10;
constexpr int kScrollStep = 20;
constexpr int kOpeningTickMs = 40;
constexpr qreal kOpeningDegreesPerTick = 360.0 * kOpeningTickMs / 1000.0;

bool plainKey(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

TileGridView::TileGridView(QWidget* parent) : QListView(parent) {
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    viewport()->setAutoFillBackground(false);
    m_openingTick.setInterval(kOpeningTickMs);
    connect(&m_openingTick, &QTimer::timeout, this, &TileGridView::tickOpening);
}

TileGridView::~TileGridView() = default;

void TileGridView::setModel(QAbstractItemModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = qobject_cast<TileSectionsModel*>(model);
    QAbstractItemView::setModel(model);
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { m_placeBeforeReset = place(); });
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { relayout(); });
        connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { relayout(); });
    }
    relayout();
}

void TileGridView::setTileDelegate(TileGridDelegate* delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
    viewport()->update();
}

void TileGridView::setMetrics(const TileGridMetrics& metrics) {
    m_layout.setMetrics(metrics);
    relayout();
}

void TileGridView::setHeaderWidget(QWidget* header) {
    m_header = header;
    if (header) {
        header->setParent(viewport());
        header->installEventFilter(this);
    }
    relayout();
}

void TileGridView::setFooterWidget(QWidget* footer) {
    m_footer = footer;
    if (footer) {
        footer->setParent(viewport());
        footer->installEventFilter(this);
    }
    relayout();
}

int TileGridView::blockHeight(QWidget* block) const {
    if (!block || block->isHidden())
        return 0;
    const int width = viewport()->width();
    return block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
}

void TileGridView::relayout() {
    m_layout.setWidth(viewport()->width());
    m_layout.setHeaderHeight(blockHeight(m_header));
    m_layout.setFooterHeight(blockHeight(m_footer));
    QList<TileGridLayout::Section> sections;
    if (m_model) {
        sections.reserve(m_model->sections().size());
        for (const TileSectionsModel::Section& section : m_model->sections())
            sections.append({section.headingRow >= 0, section.tileCount});
    }
    m_layout.setSections(std::move(sections));
    updateGeometries();
    viewport()->update();
}

void TileGridView::doItemsLayout() {
    relayout();
    QAbstractItemView::doItemsLayout();
}

void TileGridView::reset() {
    QAbstractItemView::reset();
    m_hovered = QPersistentModelIndex();
    m_pressed = QPersistentModelIndex();
    relayout();
    // A regrouping makes the rows anew: the grid stays on the tiles it showed.
    if (!m_placeBeforeReset.isEmpty())
        restorePlace(std::exchange(m_placeBeforeReset, Place()));
}

void TileGridView::updateGeometries() {
    QScrollBar* bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setRange(0, std::max(0, m_layout.contentHeight() - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(kScrollStep);
    horizontalScrollBar()->setRange(0, 0);
    placeBlocks();
    QAbstractItemView::updateGeometries();
    announceVisibleRange();
}

void TileGridView::placeBlocks() {
    const int width = viewport()->width();
    const int offset = verticalOffset();
    if (m_header && !m_header->isHidden())
        m_header->setGeometry(0, m_layout.headerTop() - offset, width, blockHeight(m_header));
    if (m_footer && !m_footer->isHidden())
        m_footer->setGeometry(0, m_layout.footerTop() - offset, width, blockHeight(m_footer));
}

void TileGridView::scrollContentsBy(int dx, int dy) {
    QAbstractItemView::scrollContentsBy(dx, dy);
    placeBlocks();
    // The pointer now rests on another tile.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(pointer) && viewport()->underMouse()) {
        const QModelIndex index = indexAt(pointer);
        setHover(index, partUnder(index, pointer));
    }
    announceVisibleRange();
}

void TileGridView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    relayout();
}

bool TileGridView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_header || watched == m_footer) &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
         event->type() == QEvent::Hide)) {
        // After the block's own layout has run, so its size hint is the new one.
        QMetaObject::invokeMethod(this, [this] { relayout(); }, Qt::QueuedConnection);
    }
    return QListView::eventFilter(watched, event);
}

void TileGridView::announceVisibleRange() {
    if (m_rangeAnnounced)
        return;
    m_rangeAnnounced = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rangeAnnounced = false;
            Q_EMIT visibleRangeChanged();
        },
        Qt::QueuedConnection);
}

std::optional<TileGridLayout::Place> TileGridView::placeOfRow(int row) const {
    if (!m_model)
        return std::nullopt;
    const int section = m_model->sectionOfRow(row);
    if (section < 0)
        return std::nullopt;
    const TileSectionsModel::Section& part = m_model->sections().at(section);
    if (row == part.headingRow)
        return TileGridLayout::Place{section, -1};
    return TileGridLayout::Place{section, row - part.firstTileRow};
}

QModelIndex TileGridView::indexOfPlace(const TileGridLayout::Place& place) const {
    if (!m_model)
        return {};
    const int row = place.isHeading() ? m_model->sections().value(place.section).headingRow
                                      : m_model->rowOf(place.section, place.tile);
    return row >= 0 ? m_model->index(row) : QModelIndex();
}

QRect TileGridView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != m_model)
        return {};
    const std::optional<TileGridLayout::Place> place = placeOfRow(index.row());
    return place ? m_layout.rectOf(*place).translated(0, -verticalOffset()) : QRect();
}

QModelIndex TileGridView::indexAt(const QPoint& point) const {
    const std::optional<TileGridLayout::Place> place = m_layout.placeAt(point + QPoint(0, verticalOffset()));
    return place ? indexOfPlace(*place) : QModelIndex();
}

void TileGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    // A tile in the first row of its section brings the section's heading along (the first
    // section the top of the grid), so Home and Up show which day the tiles belong to.
    const std::optional<TileGridLayout::Place> place = placeOfRow(index.row());
    if (place && !place->isHeading() && place->tile < m_layout.columns()) {
        const bool heading = m_layout.sections().at(place->section).hasHeading;
        const int top = place->section == 0 ? 0
                        : heading           ? m_layout.headingRect(place->section).top()
                                            : rect.top() + verticalOffset();
        if (rect.bottom() + verticalOffset() - top + 2 * kScrollMargin < height)
            rect.setTop(top - verticalOffset() + (place->section == 0 ? kScrollMargin : 0));
    }
    int value = bar->value();
    switch (hint) {
    case PositionAtTop:
        value += rect.top() - kScrollMargin;
        break;
    case PositionAtBottom:
        value += rect.bottom() + kScrollMargin - height;
        break;
    case PositionAtCenter:
        value += rect.center().y() - height / 2;
        break;
    case EnsureVisible:
        if (rect.top() - kScrollMargin < 0)
            value += rect.top() - kScrollMargin;
        else if (rect.bottom() + kScrollMargin >= height)
            value += std::min(rect.bottom() + kScrollMargin - height + 1, rect.top() - kScrollMargin);
        break;
    }
    bar->setValue(value);
}

QList<int> TileGridView::rowsNear(int margin) const {
    QList<int> rows;
    if (!m_model)
        return rows;
    const int top = verticalOffset() - margin;
    const int bottom = verticalOffset() + viewport()->height() + margin;
    for (const TileGridLayout::Span& span : m_layout.spansIn(top, bottom)) {
        const TileSectionsModel::Section& section = m_model->sections().at(span.section);
        for (int tile = span.firstTile; tile <= span.lastTile; ++tile)
            rows.append(section.firstTileRow + tile);
    }
    return rows;
}

void TileGridView::updateRows(const QList<int>& rows) {
    if (!m_model)
        return;
    const QRect shown = viewport()->rect();
    for (int row : rows) {
        const QRect rect = visualRect(m_model->index(row));
        if (rect.intersects(shown))
            viewport()->update(rect);
    }
}

QModelIndex TileGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const std::optional<TileGridLayout::Place> from =
        currentIndex().isValid() ? placeOfRow(currentIndex().row()) : std::nullopt;
    if (!from || from->isHeading()) {
        // No tile is current yet (a click on a heading or between the tiles took the focus):
        // End goes to the last tile, every other key enters the grid at the first.
        const std::optional<TileGridLayout::Place> entry =
            action == MoveEnd ? m_layout.lastTile() : m_layout.firstTile();
        return entry ? indexOfPlace(*entry) : QModelIndex();
    }
    using Move = TileGridLayout::Move;
    Move move = Move::right;
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        move = Move::left;
        break;
    case MoveRight:
    case MoveNext:
        move = Move::right;
        break;
    case MoveUp:
        move = Move::up;
        break;
    case MoveDown:
        move = Move::down;
        break;
    case MoveHome:
        move = Move::home;
        break;
    case MoveEnd:
        move = Move::end;
        break;
    case MovePageUp:
        move = Move::pageUp;
        break;
    case MovePageDown:
        move = Move::pageDown;
        break;
    }
    const std::optional<TileGridLayout::Place> to = m_layout.target(*from, move, viewport()->height());
    // At an edge the current tile stays: the view does not scroll away from it.
    return to ? indexOfPlace(*to) : currentIndex();
}

int TileGridView::horizontalOffset() const {
    return 0;
}

int TileGridView::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool TileGridView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void TileGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!m_model || !selectionModel())
        return;
    const QRect content = rect.normalized().translated(0, verticalOffset());
    QItemSelection selection;
    for (const TileGridLayout::Span& span : m_layout.spansIn(content.top(), content.bottom() + 1)) {
        for (int tile = span.firstTile; tile <= span.lastTile; ++tile) {
            if (!m_layout.tileRect(span.section, tile).intersects(content))
                continue;
            const QModelIndex index = m_model->index(m_model->rowOf(span.section, tile));
            selection.merge(QItemSelection(index, index), QItemSelectionModel::Select);
        }
    }
    selectionModel()->select(selection, command);
}

QRegion TileGridView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QList<int> shown = rowsNear(0);
    if (shown.isEmpty())
        return region;
    const int first = shown.first();
    const int last = shown.last();
    for (const QItemSelectionRange& range : selection) {
        for (int row = std::max(range.top(), first); row <= std::min(range.bottom(), last); ++row)
            region += visualRect(m_model->index(row));
    }
    return region;
}

void TileGridView::rowsInserted(const QModelIndex& parent, int start, int end) {
    relayout();
    QAbstractItemView::rowsInserted(parent, start, end);
}

void TileGridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void TileGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void TileGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void TileGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
}

QStyleOptionViewItem TileGridView::optionFor(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == currentIndex() && hasFocus())
        option.state |= QStyle::State_HasFocus;
    if (index == m_hovered)
        option.state |= QStyle::State_MouseOver;
    return option;
}

void TileGridView::paintEvent(QPaintEvent* event) {
    if (!m_model || !m_delegate)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int offset = verticalOffset();
    for (const TileGridLayout::Span& span : m_layout.spansIn(area.top() + offset, area.bottom() + 1 + offset)) {
        const TileSectionsModel::Section& section = m_model->sections().at(span.section);
        if (span.heading) {
            const QModelIndex index = m_model->index(section.headingRow);
            m_delegate->paint(&painter, optionFor(index), index);
        }
        for (int tile = span.firstTile; tile <= span.lastTile; ++tile) {
            const QModelIndex index = m_model->index(section.firstTileRow + tile);
            const QStyleOptionViewItem option = optionFor(index);
            if (option.rect.intersects(area))
                m_delegate->paint(&painter, option, index);
        }
    }
    // Last, over its neighbours.
    if (m_hovered.isValid() && m_hoveredPart >= 0) {
        const QModelIndex index = m_hovered;
        m_delegate->paintOverlay(&painter, optionFor(index), index, m_hoveredPart);
    }
}

int TileGridView::partUnder(const QModelIndex& index, QPoint position) const {
    if (!index.isValid() || !m_delegate || index.data(TileRoles::heading).toBool())
        return TileGridDelegate::nothing;
    return m_delegate->partAt(optionFor(index), index, position);
}

void TileGridView::updateHoverArea(const QModelIndex& index, int part) {
    if (!index.isValid())
        return;
    const QStyleOptionViewItem option = optionFor(index);
    QRect area = option.rect;
    if (m_delegate && part >= 0)
        area |= m_delegate->overlayRect(option, index, part);
    viewport()->update(area.adjusted(-2, -2, 2, 2));
}

void TileGridView::setHover(const QModelIndex& index, int part) {
    // While a tile's pop-up is open, the pointer on the pop-up keeps it open.
    if (m_hovered.isValid() && m_hoveredPart > 0 && m_delegate && index != m_hovered) {
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        if (m_delegate->overlayRect(optionFor(m_hovered), m_hovered, m_hoveredPart).contains(pointer))
            return;
    }
    if (index == m_hovered && part == m_hoveredPart)
        return;
    updateHoverArea(m_hovered, m_hoveredPart);
    m_hovered = index;
    m_hoveredPart = index.isValid() ? part : TileGridDelegate::nothing;
    updateHoverArea(m_hovered, m_hoveredPart);
    viewport()->setCursor(m_hoveredPart >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TileGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    setHover(index, partUnder(index, position));
    QAbstractItemView::mouseMoveEvent(event);
}

bool TileGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        setHover(QModelIndex(), TileGridDelegate::nothing);
    return QListView::viewportEvent(event);
}

void TileGridView::mousePressEvent(QMouseEvent* event) {
    m_pressed = QPersistentModelIndex();
    m_pressedPart = TileGridDelegate::nothing;
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // A secondary click, or one on a heading or between tiles, does nothing but take the focus.
    if (event->button() != Qt::LeftButton || !index.isValid() || index.data(TileRoles::heading).toBool()) {
        event->accept();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    m_pressed = index;
    m_pressedPart = partUnder(index, position);
    QAbstractItemView::mousePressEvent(event);
}

void TileGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
}

void TileGridView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    const QPersistentModelIndex pressed = std::exchange(m_pressed, QPersistentModelIndex());
    const int pressedPart = std::exchange(m_pressedPart, TileGridDelegate::nothing);
    QAbstractItemView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !pressed.isValid() || index != pressed)
        return;
    const int part = partUnder(index, position);
    if (part != pressedPart || part < 0)
        return;
    if (part == TileGridDelegate::body)
        activate(index);
    else
        Q_EMIT partActivated(index, part);
}

void TileGridView::wheelEvent(QWheelEvent* event) {
    QAbstractItemView::wheelEvent(event);
}

void TileGridView::keyPressEvent(QKeyEvent* event) {
    if (plainKey(event)) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            if (currentIndex().isValid())
                activate(currentIndex());
            return;
        case Qt::Key_Delete:
            event->accept();
            if (currentIndex().isValid())
                Q_EMIT deleteRequested(currentIndex());
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QAbstractItemView::keyPressEvent(event);
            // At an edge too: the key is the grid's, it does not scroll what holds it.
            event->accept();
            return;
        default:
            break;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void TileGridView::activate(const QModelIndex& index) {
    if (!index.isValid() || index.data(TileRoles::heading).toBool())
        return;
    if (m_openingMillis > 0) {
        // One press opens one window: presses while it opens are ignored.
        if (isOpening(index))
            return;
        m_opening.insert(QPersistentModelIndex(index), QDeadlineTimer(m_openingMillis));
        if (!m_openingTick.isActive())
            m_openingTick.start();
        viewport()->update(visualRect(index));
    }
    Q_EMIT tileActivated(index);
}

bool TileGridView::isOpening(const QModelIndex& index) const {
    const auto found = m_opening.constFind(QPersistentModelIndex(index));
    return found != m_opening.constEnd() && !found->hasExpired();
}

void TileGridView::tickOpening() {
    m_openingAngle = std::fmod(m_openingAngle + kOpeningDegreesPerTick, 360.0);
    for (auto it = m_opening.begin(); it != m_opening.end();) {
        if (it.key().isValid())
            viewport()->update(visualRect(it.key()));
        if (it->hasExpired() || !it.key().isValid())
            it = m_opening.erase(it);
        else
            ++it;
    }
    if (m_opening.isEmpty())
        m_openingTick.stop();
}

int TileGridView::rowOfKey(const QString& key, int fromRow) const {
    return m_model && !key.isEmpty() ? m_model->rowOfKey(key, fromRow) : -1;
}

TileGridView::Place TileGridView::place() const {
    Place place;
    place.scrollValue = verticalOffset();
    if (!m_model)
        return place;
    if (currentIndex().isValid())
        place.currentKey = currentIndex().data(TileRoles::key).toString();
    for (int row : rowsNear(0)) {
        const QRect rect = visualRect(m_model->index(row));
        if (rect.top() >= 0 || rect.bottom() >= 0) {
            place.topKey = m_model->index(row).data(TileRoles::key).toString();
            place.topOffset = rect.top();
            break;
        }
    }
    return place;
}

bool TileGridView::restorePlace(const Place& place, int fromRow) {
    if (!m_model)
        return false;
    const int current = rowOfKey(place.currentKey, fromRow);
    if (current >= 0 && selectionModel()) {
        // The place comes back quietly: no scrolling to the current tile.
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(m_model->index(current), QItemSelectionModel::ClearAndSelect);
        setAutoScroll(scrolls);
    }
    const int top = rowOfKey(place.topKey, fromRow);
    if (top < 0)
        return false;
    const std::optional<TileGridLayout::Place> at = placeOfRow(top);
    if (!at)
        return false;
    verticalScrollBar()->setValue(m_layout.rectOf(*at).top() - place.topOffset);
    return true;
}
