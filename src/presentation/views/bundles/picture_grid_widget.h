#pragma once

#include "models/modules/bundle/picture_entity.h"
#include "presentation/common_widgets/tile_grid/tile_grid_view.h"
#include "presentation/views/bundles/picture_selection.h"

#include <QList>

class PictureGridModel;
class PictureTileDelegate;
class TilePictureRequests;

// The pictures of a bundle as wrapping tiles (10 apart, 18 between rows) that scroll, with a
// selection kept by picture name. It is a TileGridView over a PictureGridModel: the tiles are
// painted by PictureTileDelegate, none is a widget, and pictures are fetched and decoded only
// for the tiles on screen and a little beyond (TilePictureRequests), so a bundle of 10,000
// pictures costs what the window shows.
//
// In the bundle window (Mode::open) a press opens the picture; Ctrl-press marks or unmarks it,
// Shift-press marks the range from the last pressed tile; tiles carry their state tags (the
// archive's restores), the archive veil and a × that asks to archive. In the archive
// (Mode::mark) every press marks or unmarks, and tiles carry the selection mark.
//
// Keys (the grid is one Tab stop; the current tile has a dashed frame): arrows, Home, End, Page
// Up and Page Down move; Enter opens (bundle window) or marks (archive); Space marks; Ctrl+A
// marks every picture that has a name; Delete asks to archive.
class PictureGridWidget : public TileGridView {
    Q_OBJECT
public:
    enum class Mode { open, mark };
    static constexpr int horizontalGap = 10;
    static constexpr int rowGap = 18;
    static constexpr int openingMillis = 1000;
    // How far beyond the screen pictures are fetched ahead, above and below.
    static constexpr int lookAheadPixels = 400;

    explicit PictureGridWidget(Mode mode, QWidget* parent = nullptr);
    ~PictureGridWidget() override;

    // Shows `pictures` in place of the tiles; marks of pictures no longer listed are dropped,
    // and the current tile and the scroll position stay on the pictures they were on.
    void setPictures(QList<PictureEntity> pictures);
    const QList<PictureEntity>& pictures() const;
    PictureGridModel* pictureModel() const { return m_pictures; }
    PictureTileDelegate* pictureDelegate() const { return m_delegate; }
    TilePictureRequests* pictureRequests() const { return m_requests; }
    // The tile of the picture at `index` in pictures().
    QModelIndex tileAt(int index) const;

    const PictureSelection& selection() const { return m_selection; }
    // The marked pictures, in the order they were first marked.
    QList<PictureEntity> selectedPictures() const;
    void toggle(int index);
    void selectAll();
    void clearSelection();
    // The current tile while the grid has the keys, or -1.
    int focusedIndex() const;
    // Gives the grid the keys, on its first tile when it has none current.
    void focusFirstTile();

Q_SIGNALS:
    void openRequested(int index);
    // Delete on a tile, or a tile's ×; the page decides whether the selection or this one
    // picture goes.
    void archiveRequested(int index);
    void restoreRequested(int index);
    void selectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onPressed(int index, Qt::KeyboardModifiers modifiers);
    void onPart(const QModelIndex& index, int part);
    void showSelection();
    QStringList names() const;

    Mode m_mode;
    PictureSelection m_selection;
    PictureGridModel* m_pictures;
    PictureTileDelegate* m_delegate;
    TilePictureRequests* m_requests;
    int m_anchor = -1;
    Qt::KeyboardModifiers m_pressModifiers;
};
