#include "presentation/views/bundles/picture_grid_widget.h"

#include "presentation/views/bundles/flow_layout.h"
#include "presentation/views/bundles/tile_navigation.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {
constexpr int kScrollMargin = 24;
} // namespace

PictureGridWidget::PictureGridWidget(Mode mode, QWidget* parent) : QScrollArea(parent), m_mode(mode) {
    setObjectName(QStringLiteral("pictureGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pictureGridContent"));
    m_content->setAutoFillBackground(false);
    m_flow = new FlowLayout(horizontalGap, rowGap, m_content);
    m_flow->setContentsMargins(0, 0, 0, 0);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
}

void PictureGridWidget::setPictures(QList<PictureEntity> pictures) {
    const int focused = focusedIndex();
    // The window gave the grid the keys before its pictures came: the first tile takes them.
    const bool waitingForTiles = hasFocus();
    m_pictures = std::move(pictures);
    for (PictureWidget* tile : std::as_const(m_tiles))
        tile->deleteLater();
    while (QLayoutItem* item = m_flow->takeAt(0))
        delete item;
    m_tiles.clear();

    for (int index = 0; index < m_pictures.size(); ++index) {
        const PictureEntity& picture = m_pictures.at(index);
        const bool named = !picture.name.isEmpty();
        PictureWidget::Options options;
        // Only a named picture that is not archived yet can go to the archive.
        options.showDelete = m_mode == Mode::open && named && !picture.isArchived();
        options.noProgressRing = m_mode == Mode::mark;
        auto* tile = new PictureWidget(picture.name, picture.imageUrl, options, m_content);
        if (m_mode == Mode::open) {
            tile->setTags(PictureTag::of(picture), [this, index] { Q_EMIT restoreRequested(index); });
            tile->setVeiled(picture.isArchived());
        }
        connect(tile, &PictureWidget::pressed, this,
                [this, index](Qt::KeyboardModifiers modifiers) { onPressed(index, modifiers); });
        connect(tile, &PictureWidget::deleteRequested, this, [this, index] { Q_EMIT archiveRequested(index); });
        connect(tile, &PictureWidget::markPressed, this, [this, index] { toggle(index); });
        tile->installEventFilter(this);
        m_flow->addWidget(tile);
        m_tiles.append(tile);
    }
    QWidget* previous = this;
    for (PictureWidget* tile : std::as_const(m_tiles)) {
        setTabOrder(previous, tile);
        previous = tile;
    }
    if (m_selection.retainListed(names()))
        Q_EMIT selectionChanged();
    if (m_anchor >= m_pictures.size())
        m_anchor = -1;
    showSelection();
    if ((focused >= 0 || waitingForTiles) && !m_tiles.isEmpty())
        m_tiles.at(std::clamp<int>(focused, 0, int(m_tiles.size()) - 1))->setFocus(Qt::OtherFocusReason);
}

QStringList PictureGridWidget::names() const {
    QStringList result;
    result.reserve(m_pictures.size());
    for (const PictureEntity& picture : m_pictures)
        result.append(picture.name);
    return result;
}

QList<PictureEntity> PictureGridWidget::selectedPictures() const {
    QList<PictureEntity> result;
    for (const QString& name : m_selection.names())
        for (const PictureEntity& picture : m_pictures)
            if (picture.name == name) {
                result.append(picture);
                break;
            }
    return result;
}

void PictureGridWidget::toggle(int index) {
    if (index < 0 || index >= m_pictures.size() || m_pictures.at(index).name.isEmpty())
        return;
    m_selection.toggle(m_pictures.at(index).name);
    m_anchor = index;
    showSelection();
    Q_EMIT selectionChanged();
}

void PictureGridWidget::selectAll() {
    for (const PictureEntity& picture : std::as_const(m_pictures))
        if (!picture.name.isEmpty())
            m_selection.mark(picture.name);
    showSelection();
    Q_EMIT selectionChanged();
}

void PictureGridWidget::clearSelection() {
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    showSelection();
    Q_EMIT selectionChanged();
}

int PictureGridWidget::focusedIndex() const {
    for (int index = 0; index < m_tiles.size(); ++index)
        if (m_tiles.at(index)->hasFocus())
            return index;
    return -1;
}

void PictureGridWidget::focusFirstTile() {
    if (!m_tiles.isEmpty())
        m_tiles.front()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void PictureGridWidget::onPressed(int index, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier && m_anchor >= 0) {
        m_selection.markRange(names(), m_anchor, index);
        showSelection();
        Q_EMIT selectionChanged();
        return;
    }
    if (m_mode == Mode::mark || modifiers & Qt::ControlModifier) {
        toggle(index);
        return;
    }
    m_anchor = index;
    Q_EMIT openRequested(index);
}

void PictureGridWidget::showSelection() {
    for (int index = 0; index < m_tiles.size(); ++index) {
        const bool marked = m_selection.contains(m_pictures.at(index).name) && !m_pictures.at(index).name.isEmpty();
        m_tiles.at(index)->setHighlighted(marked);
        if (m_mode == Mode::mark)
            m_tiles.at(index)->setMarked(marked);
    }
}

QList<QWidget*> PictureGridWidget::focusTiles() const {
    return {m_tiles.cbegin(), m_tiles.cend()};
}

bool PictureGridWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* tile = qobject_cast<PictureWidget*>(watched);
    if (tile && event->type() == QEvent::FocusIn)
        ensureWidgetVisible(tile, kScrollMargin, kScrollMargin);
    if (tile && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int index = int(m_tiles.indexOf(tile));
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_A) {
            selectAll();
            return true;
        }
        if (modifiers == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (m_mode == Mode::open)
                    Q_EMIT openRequested(index);
                else
                    toggle(index);
                return true;
            case Qt::Key_Space:
                toggle(index);
                return true;
            case Qt::Key_Delete:
                if (m_mode == Mode::open)
                    Q_EMIT archiveRequested(index);
                return true;
            default:
                if (TileNavigation::moveFocus(focusTiles(), tile, m_content, key->key()))
                    return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
