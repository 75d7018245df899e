#include "presentation/views/bundles/picture_grid_widget.h"

#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/picture_grid_model.h"
#include "presentation/views/bundles/picture_tag.h"
#include "presentation/views/bundles/picture_tile_delegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
const QString kRoundedFinish = QStringLiteral("picture-tile");
} // namespace

PictureGridWidget::PictureGridWidget(Mode mode, QWidget* parent) : TileGridView(parent), m_mode(mode) {
    setObjectName(QStringLiteral("pictureGrid"));
    setAccessibleName(translate("pictures"));
    // The marks are the grid's own (PictureSelection); the view's selection is not used.
    setSelectionMode(NoSelection);
    m_pictures = new PictureGridModel(mode == Mode::open ? PictureGridModel::Kind::bundle
                                                         : PictureGridModel::Kind::archive,
                                      m_selection, this);
    setModel(m_pictures);
    m_delegate = new PictureTileDelegate(this);
    setTileDelegate(m_delegate);
    TileGridMetrics metrics;
    metrics.tile = PictureTileDelegate::tileSize;
    metrics.columnGap = horizontalGap;
    metrics.rowGap = rowGap;
    setMetrics(metrics);
    setOpeningMillis(mode == Mode::open ? openingMillis : 0);

    TilePictureRequests::Recipe recipe;
    recipe.quality = ImageQuality::medium;
    recipe.box = PictureTileDelegate::pictureSize;
    recipe.fit = ImageFit::cover;
    recipe.finishName = kRoundedFinish;
    recipe.finish = &PictureTileDelegate::roundedPicture;
    recipe.lookAhead = lookAheadPixels;
    m_requests = new TilePictureRequests(this, std::move(recipe), this);
    m_delegate->setPictures(m_requests);

    connect(this, &TileGridView::tileActivated, this,
            [this](const QModelIndex& index) { onPressed(index.row(), m_pressModifiers); });
    connect(this, &TileGridView::partActivated, this, &PictureGridWidget::onPart);
    connect(this, &TileGridView::deleteRequested, this, [this](const QModelIndex& index) {
        if (m_mode == Mode::open)
            Q_EMIT archiveRequested(index.row());
    });
}

PictureGridWidget::~PictureGridWidget() = default;

const QList<PictureEntity>& PictureGridWidget::pictures() const {
    return m_pictures->pictures();
}

QModelIndex PictureGridWidget::tileAt(int index) const {
    return index >= 0 && index < m_pictures->rowCount() ? m_pictures->index(index) : QModelIndex();
}

void PictureGridWidget::setPictures(QList<PictureEntity> pictures) {
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const QString currentName = current >= 0 ? this->pictures().value(current).name : QString();
    m_pictures->setPictures(std::move(pictures));
    if (m_selection.retainListed(names()))
        Q_EMIT selectionChanged();
    if (m_anchor >= m_pictures->rowCount())
        m_anchor = -1;
    if (m_pictures->rowCount() == 0 || (current < 0 && !hasFocus()))
        return;
    // The current tile stays on its picture (the selection model forgets it over a reset); when
    // that picture went (archived), the keys stay where it was. The window gave the grid the
    // keys before its pictures came: the first tile takes them.
    int row = m_pictures->rowOfName(currentName);
    if (row < 0)
        row = std::clamp(current, 0, m_pictures->rowCount() - 1);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(m_pictures->index(row));
    setAutoScroll(scrolls);
}

QStringList PictureGridWidget::names() const {
    QStringList result;
    result.reserve(pictures().size());
    for (const PictureEntity& picture : pictures())
        result.append(picture.name);
    return result;
}

QList<PictureEntity> PictureGridWidget::selectedPictures() const {
    QList<PictureEntity> result;
    result.reserve(m_selection.size());
    for (const QString& name : m_selection.names()) {
        const int row = m_pictures->rowOfName(name);
        if (row >= 0)
            result.append(pictures().at(row));
    }
    return result;
}

void PictureGridWidget::toggle(int index) {
    if (index < 0 || index >= pictures().size() || pictures().at(index).name.isEmpty())
        return;
    m_selection.toggle(pictures().at(index).name);
    m_anchor = index;
    showSelection();
    Q_EMIT selectionChanged();
}

void PictureGridWidget::selectAll() {
    for (const PictureEntity& picture : pictures())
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
    return hasFocus() && currentIndex().isValid() ? currentIndex().row() : -1;
}

void PictureGridWidget::focusFirstTile() {
    setFocus(Qt::OtherFocusReason);
    if (!currentIndex().isValid() && m_pictures->rowCount() > 0)
        setCurrentIndex(m_pictures->index(0));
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

void PictureGridWidget::onPart(const QModelIndex& index, int part) {
    const int row = index.row();
    if (part == PictureTileDelegate::closePart) {
        Q_EMIT archiveRequested(row);
        return;
    }
    if (part == PictureTileDelegate::markPart) {
        toggle(row);
        return;
    }
    const QList<PictureTag> tags = PictureTileDelegate::tagsOf(index);
    const qsizetype tag = part - PictureTileDelegate::firstTagPart;
    if (tag >= 0 && tag < tags.size() && tags.at(tag).kind == PictureTag::Kind::archived)
        Q_EMIT restoreRequested(row);
}

void PictureGridWidget::showSelection() {
    m_pictures->marksChanged();
}

void PictureGridWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_A) {
        event->accept();
        selectAll();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space) {
        event->accept();
        if (currentIndex().isValid())
            toggle(currentIndex().row());
        return;
    }
    TileGridView::keyPressEvent(event);
}

void PictureGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    m_pressModifiers = event->modifiers();
    // A press that marks opens nothing: no opening sign, and the next press counts at once.
    const bool marks = m_mode == Mode::mark || m_pressModifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (marks)
        setOpeningMillis(0);
    TileGridView::mouseReleaseEvent(event);
    setOpeningMillis(m_mode == Mode::open ? openingMillis : 0);
    m_pressModifiers = {};
}

void PictureGridWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(translate("pictures"));
        m_pictures->textsChanged();
        viewport()->update();
    }
    TileGridView::changeEvent(event);
}
