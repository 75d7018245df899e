#pragma once

#include "presentation/common_widgets/tile_grid/tile_grid_layout.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

class TileGridDelegate;
class TileSectionsModel;

// A virtualised grid of equal tiles in sections (a heading, then the section's tiles wrapped
// into rows) over a TileSectionsModel: only the rows in the viewport are painted, by the
// TileGridDelegate, and no row ever has a widget, so a grid of 100,000 tiles costs what the
// screen shows. Places are worked out by TileGridLayout from the section counts.
//
// It is a QListView for the toolkit's sake -- selection model, current index, accessibility (a
// screen reader sees the rows with the model's accessible texts) -- but lays out, paints and
// moves on its own.
//
// - Keyboard: the arrow keys, Home, End, Page Up and Page Down move the current tile (see
//   TileGridLayout); Enter, Return and Space activate it; Delete asks to delete it. The grid is
//   one stop of the Tab chain.
// - Pointer: a primary click on a tile activates it, on one of its controls runs the control; a
//   secondary click does nothing. The hovered tile and part are the delegate's to show.
// - Activity: with an opening time set, an activated tile shows it is opening for that long,
//   and activating it again meanwhile does nothing.
// - Above the sections a header widget and below them a footer widget may stand in the flow
//   (placeholders, a failure); they scroll with the tiles.
class TileGridView : public QListView {
    Q_OBJECT
public:
    // Where the grid was, by the keys of its rows (TileRoles::key), to find it again after the
    // rows were made anew.
    struct Place {
        QString currentKey;
        QString topKey;
        int topOffset = 0; // the top tile's distance from the viewport's top
        int scrollValue = 0;
        bool isEmpty() const { return currentKey.isEmpty() && topKey.isEmpty(); }
    };

    explicit TileGridView(QWidget* parent = nullptr);
    ~TileGridView() override;

    void setModel(QAbstractItemModel* model) override;
    TileSectionsModel* tileModel() const { return m_model; }
    void setTileDelegate(TileGridDelegate* delegate);
    TileGridDelegate* tileDelegate() const { return m_delegate; }
    void setMetrics(const TileGridMetrics& metrics);
    const TileGridLayout& gridLayout() const { return m_layout; }

    void setHeaderWidget(QWidget* header);
    void setFooterWidget(QWidget* footer);

    // How long an activated tile shows that it is opening (0: not at all).
    void setOpeningMillis(int millis) { m_openingMillis = millis; }
    bool isOpening(const QModelIndex& index) const;
    // The turn of the opening sign, in degrees.
    qreal openingAngle() const { return m_openingAngle; }

    QModelIndex hoveredIndex() const { return m_hovered; }
    int hoveredPart() const { return m_hoveredPart; }

    // The tile rows that meet the viewport grown by `margin` above and below, in reading order.
    QList<int> rowsNear(int margin) const;
    // The tile rows that meet the viewport.
    QList<int> visibleRows() const { return rowsNear(0); }
    // Repaints the tiles among `rows` that are on screen.
    void updateRows(const QList<int>& rows);

    Place place() const;
    // Puts the current tile and the scroll position back where `place` says, as far as its
    // keys are found among the rows from `fromRow` on; true when the top tile was found.
    bool restorePlace(const Place& place, int fromRow = 0);

    // Activates `index` as a press would.
    void activate(const QModelIndex& index);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void reset() override;
    void keyboardSearch(const QString&) override {}

Q_SIGNALS:
    void tileActivated(const QModelIndex& index);
    void partActivated(const QModelIndex& index, int part);
    void deleteRequested(const QModelIndex& index);
    // The rows on screen may have changed (scrolled, resized, rows added); coalesced.
    void visibleRangeChanged();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The option a row is painted with (rect in the viewport, hover, focus, selection).
    QStyleOptionViewItem optionFor(const QModelIndex& index) const;

private:
    void relayout();
    void placeBlocks();
    int blockHeight(QWidget* block) const;
    void setHover(const QModelIndex& index, int part);
    void updateHoverArea(const QModelIndex& index, int part);
    int partUnder(const QModelIndex& index, QPoint position) const;
    void announceVisibleRange();
    void tickOpening();
    std::optional<TileGridLayout::Place> placeOfRow(int row) const;
    QModelIndex indexOfPlace(const TileGridLayout::Place& place) const;
    int rowOfKey(const QString& key, int fromRow) const;

    TileGridLayout m_layout;
    TileSectionsModel* m_model = nullptr;
    TileGridDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QPersistentModelIndex m_hovered;
    int m_hoveredPart = -1;
    QPersistentModelIndex m_pressed;
    int m_pressedPart = -1;
    int m_openingMillis = 0;
    QHash<QPersistentModelIndex, QDeadlineTimer> m_opening;
    QTimer m_openingTick;
    qreal m_openingAngle = 0;
    bool m_rangeAnnounced = false;
    Place m_placeBeforeReset;
};
