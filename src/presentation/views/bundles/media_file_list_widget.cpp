/*
 * Keeps a scrolling, wrapping list of file tiles in step with the list of their paths. m_tiles and
 * m_files are parallel: the same index means the same file, so every change has to touch both.
 * Single removals, by index or by a tile's own signal, meet in remove(), while clear() drops
 * everything at once. filesChanged() is emitted last, when both lists agree again.
 */
#include "presentation/views/bundles/media_file_list_widget.h"

#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/views/bundles/flow_layout.h"
#include "presentation/views/bundles/local_picture_tile_widget.h"

#include <QApplication>

MediaFileListWidget::MediaFileListWidget(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("mediaFileList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scrolling area itself is no Tab stop; its tiles' buttons are.
    setFocusPolicy(Qt::NoFocus);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("mediaFileCanvas"));
    m_canvas->setAutoFillBackground(false);
    m_flow = new FlowLayout(tileSpacing, rowSpacing, m_canvas);
    setWidget(m_canvas);
    viewport()->setAutoFillBackground(false);
}

void MediaFileListWidget::append(const QStringList& files) {
    if (files.isEmpty())
        return;
    for (const QString& file : files) {
        auto* tile = new LocalPictureTileWidget(file, m_canvas);
        connect(tile, &LocalPictureTileWidget::deleteRequested, this, [this, tile] { remove(tile); });
        m_flow->addWidget(tile);
        m_tiles.append(tile);
        m_files.append(file);
    }
    // One signal covers the whole batch, however many files were added.
    Q_EMIT filesChanged();
}

void MediaFileListWidget::removeAt(int index) {
    if (index >= 0 && index < m_tiles.size())
        remove(m_tiles.at(index));
}

void MediaFileListWidget::clear() {
    if (m_files.isEmpty())
        return;
    for (LocalPictureTileWidget* tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    m_files.clear();
    Q_EMIT filesChanged();
}

void MediaFileListWidget::remove(LocalPictureTileWidget* tile) {
    const int index = int(m_tiles.indexOf(tile));
    // A tile that was already taken out may still send a request before it is deleted; it is no
    // longer in the list and is ignored.
    if (index < 0)
        return;
    const QWidget* focused = QApplication::focusWidget();
    // Noted before the tile is hidden, because hiding it takes the focus away.
    const bool hadFocus = focused && (focused == tile || tile->isAncestorOf(focused));
    m_tiles.removeAt(index);
    m_files.removeAt(index);
    m_flow->removeWidget(tile);
    tile->hide();
    // The removal may come from the tile's own button press: it goes once that has returned.
    tile->deleteLater();
    if (hadFocus && !m_tiles.isEmpty()) {
        // The tile that moved into the gap gets the focus, or the new last one: with three tiles,
        // removing index 0 picks the former second, and removing index 2 picks index 1.
        LocalPictureTileWidget* next = m_tiles.at(std::min(index, int(m_tiles.size()) - 1));
        next->deleteButton()->setFocus(Qt::OtherFocusReason);
        ensureWidgetVisible(next);
    }
    Q_EMIT filesChanged();
}
