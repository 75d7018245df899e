#pragma once

#include "models/modules/bundle/picture_entity.h"
#include "presentation/views/bundles/picture_selection.h"
#include "presentation/views/bundles/picture_widget.h"

#include <QList>
#include <QScrollArea>

class FlowLayout;

// The pictures of a bundle as wrapping tiles (10 apart, 18 between rows) that scroll, with a
// selection kept by picture name.
//
// In the bundle window (Mode::open) a press opens the picture; Ctrl-press marks or unmarks it,
// Shift-press marks the range from the last pressed tile; tiles carry their state tags, the
// archive veil and a close button that asks to archive. In the archive (Mode::mark) every press
// marks or unmarks, and tiles carry the selection mark.
//
// Keys on a tile: arrows, Home and End move; Enter opens (bundle window) or marks (archive);
// Space marks; Ctrl+A marks every picture that has a name; Delete asks to archive.
class PictureGridWidget : public QScrollArea {
    Q_OBJECT
public:
    enum class Mode { open, mark };
    static constexpr int horizontalGap = 10;
    static constexpr int rowGap = 18;

    explicit PictureGridWidget(Mode mode, QWidget* parent = nullptr);

    // Rebuilds the tiles; marks of pictures no longer listed are dropped.
    void setPictures(QList<PictureEntity> pictures);
    const QList<PictureEntity>& pictures() const { return m_pictures; }
    const QList<PictureWidget*>& tiles() const { return m_tiles; }

    const PictureSelection& selection() const { return m_selection; }
    // The marked pictures, in the order they were first marked.
    QList<PictureEntity> selectedPictures() const;
    void toggle(int index);
    void selectAll();
    void clearSelection();
    // The tile with the keyboard focus, or -1.
    int focusedIndex() const;
    // Puts the focus on the first tile (or keeps it on the grid when there is none).
    void focusFirstTile();

Q_SIGNALS:
    void openRequested(int index);
    // Delete on a tile, or a tile's close button; the page decides whether the selection or
    // this one picture goes.
    void archiveRequested(int index);
    void restoreRequested(int index);
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPressed(int index, Qt::KeyboardModifiers modifiers);
    void showSelection();
    QList<QWidget*> focusTiles() const;
    QStringList names() const;

    Mode m_mode;
    QWidget* m_content;
    FlowLayout* m_flow;
    QList<PictureEntity> m_pictures;
    QList<PictureWidget*> m_tiles;
    PictureSelection m_selection;
    int m_anchor = -1;
};
