#include "presentation/views/bundles/day_grouped_folder_list.h"

#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/tile_grid/tile_picture_requests.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/utils/infinite_pagination_base.h"
#include "presentation/views/bundles/day_grouped_folder_model.h"
#include "presentation/views/bundles/folder_tile_delegate.h"
#include "presentation/views/bundles/folder_tile_roles.h"

#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>

namespace {
const QString kRoundedFinish = QStringLiteral("rounded");

TileGridMetrics folderMetrics() {
    TileGridMetrics metrics;
    metrics.tile = QSize(FolderTileDelegate::tileWidth, FolderTileDelegate::tileHeight);
    metrics.columnGap = 0;
    metrics.rowGap = DayGroupedFolderList::rowGap;
    metrics.headingHeight = QFontMetrics(TextStyles::avenir24().font).height();
    metrics.headingGap = DayGroupedFolderList::headingGap;
    metrics.sectionGap = DayGroupedFolderList::groupGap;
    metrics.margins = QMargins(DayGroupedFolderList::sideMargin, 0, DayGroupedFolderList::sideMargin,
                               DayGroupedFolderList::sideMargin);
    return metrics;
}
} // namespace

DayGroupedFolderList::DayGroupedFolderList(QWidget* parent) : TileGridView(parent) {
    setMetrics(folderMetrics());
    setOpeningMillis(openingMillis);

    m_stateArea = new QWidget;
    m_stateArea->setObjectName(QStringLiteral("folderListState"));
    m_stateColumn = new QVBoxLayout(m_stateArea);
    m_stateColumn->setContentsMargins(sideMargin, 0, sideMargin, placeholderGap);
    m_empty = new NoElementsPlaceholder(AppSvg::noBundles(), QString(), m_stateArea);
    m_stateColumn->addWidget(m_empty);
    m_noSearch = new NoSearchPlaceholder(QString(), QString(), QString(), AppSvg::noBundles(), m_stateArea);
    m_stateColumn->addWidget(m_noSearch);
    m_failure = new LoadFailurePlaceholder(
        AppSvg::noBundles(),
        [this] {
            if (m_loader)
                m_loader->retry();
        },
        m_stateArea);
    m_failure->hide();
    m_stateColumn->addWidget(m_failure);
    m_stateArea->hide();
    setHeaderWidget(m_stateArea);

    m_footerArea = new QWidget;
    m_footerArea->setObjectName(QStringLiteral("folderListFooter"));
    m_footerColumn = new QVBoxLayout(m_footerArea);
    m_footerColumn->setContentsMargins(sideMargin, groupGap, sideMargin, 0);
    m_footerArea->hide();
    setFooterWidget(m_footerArea);

    m_delegate = new FolderTileDelegate(this);
    setTileDelegate(m_delegate);

    TilePictureRequests::Recipe recipe;
    recipe.quality = ImageQuality::high;
    recipe.box = FolderTileDelegate::thumbnailSize;
    recipe.fit = ImageFit::cover;
    recipe.finishName = kRoundedFinish;
    recipe.finish = &FolderTileDelegate::roundedThumbnail;
    recipe.lookAhead = lookAheadPixels;
    m_pictures = new TilePictureRequests(this, std::move(recipe), this);
    m_delegate->setPictures(m_pictures);

    connect(this, &TileGridView::tileActivated, this, &DayGroupedFolderList::onActivated);
    connect(this, &TileGridView::deleteRequested, this, &DayGroupedFolderList::onDeleteAsked);
    connect(this, &TileGridView::partActivated, this, [this](const QModelIndex& index, int part) {
        if (part == FolderTileDelegate::closePart)
            onDeleteAsked(index);
    });
}

DayGroupedFolderList::~DayGroupedFolderList() {
    if (m_loader && m_loader->attachedView() == this)
        m_loader->attach(nullptr);
}

void DayGroupedFolderList::showModel(DayGroupedFolderModel* model) {
    m_folders = model;
    setModel(model);
    // A regrouping moves rows: the search for the place starts again from the top.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_restoreSearched = 0; });
}

void DayGroupedFolderList::showLoader(InfinitePaginationBase& loader) {
    m_loader = &loader;
    loader.isLoading.watch(this, [this](bool) { rebuild(); });
    loader.failure.watch(this, [this](const std::optional<PageFailure>&) { rebuild(); });
    connect(&loader, &InfinitePaginationBase::restarting, this, &DayGroupedFolderList::keepPlaceThroughRefresh);
    rebuild();
    loader.attach(this);
}

void DayGroupedFolderList::rebuild() {
    updateState();
    if (m_folders) {
        syncModel();
        m_folders->itemsChanged();
    }
    relinkFocusChain();
    continueRestoring();
}

void DayGroupedFolderList::updateState() {
    const bool loading = m_loader && m_loader->isLoading.get();
    const std::optional<PageFailure> failure = m_loader ? m_loader->failure.get() : std::nullopt;
    if (hasItems())
        m_state = State::list;
    else if (loading || !m_loader)
        m_state = State::loading;
    else if (failure)
        m_state = State::failure;
    else if (isSearching())
        m_state = State::noResult;
    else
        m_state = State::empty;

    // A later page that failed is reported under what was loaded.
    placeFailure(m_state == State::list);
    m_empty->setVisible(m_state == State::empty);
    m_noSearch->setVisible(m_state == State::noResult);
    m_failure->setVisible(failure && !loading);
    m_stateArea->setVisible(m_state == State::empty || m_state == State::noResult || m_state == State::failure);
    m_footerArea->setVisible(m_state == State::list && failure && !loading);
    if (failure)
        m_failure->setMessage(failure->messageKey);
    retranslate();
}

void DayGroupedFolderList::placeFailure(bool belowGroups) {
    QWidget* home = belowGroups ? m_footerArea : m_stateArea;
    if (m_failure->parentWidget() == home)
        return;
    if (belowGroups) {
        m_stateColumn->removeWidget(m_failure);
        m_footerColumn->addWidget(m_failure);
    } else {
        m_footerColumn->removeWidget(m_failure);
        m_stateColumn->addWidget(m_failure);
    }
}

void DayGroupedFolderList::chainAfter(QWidget* previous) {
    m_focusAnchor = previous;
    relinkFocusChain();
}

void DayGroupedFolderList::relinkFocusChain() {
    // The grid is one stop however many tiles it holds; the arrows move within it.
    FocusChain::link(m_focusAnchor, {this, m_failure->retryButton()});
}

void DayGroupedFolderList::onActivated(const QModelIndex& index) {
    if (!m_folders || !index.isValid())
        return;
    const int item = m_folders->itemOfRow(index.row());
    if (item >= 0 || item == DayGroupedFolderModel::leadingRow)
        openItem(item);
}

void DayGroupedFolderList::onDeleteAsked(const QModelIndex& index) {
    if (!m_folders || !index.isValid() || !index.data(FolderTileRoles::mayDelete).toBool())
        return;
    const int item = m_folders->itemOfRow(index.row());
    if (item >= 0)
        askToDeleteItem(item);
}

void DayGroupedFolderList::keepPlaceThroughRefresh(bool refresh) {
    if (!refresh || !m_folders) {
        m_restore.reset();
        return;
    }
    // A refresh while an earlier one still seeks its place keeps seeking the first place.
    if (!m_restore) {
        m_restore = place();
        m_restoreRows = m_folders->rowCount();
        m_restoreSearched = 0;
    }
}

void DayGroupedFolderList::continueRestoring() {
    if (!m_restore || !m_folders || !m_loader)
        return;
    if (m_folders->rowCount() == 0) {
        // The reload's first page is still to come (the list is emptied before it is asked
        // for); an empty reload has no place to go back to.
        if (!m_loader->isLoading.get() && (m_loader->isLastPage() || m_loader->failure.get()))
            m_restore.reset();
        return;
    }
    if (restorePlace(*m_restore, m_restoreSearched)) {
        m_restore.reset();
        return;
    }
    m_restoreSearched = m_folders->rowCount();
    // Further pages until the place is found, as far as the list reached before the refresh.
    const bool reachedBefore = m_folders->rowCount() >= m_restoreRows;
    if (reachedBefore || m_loader->failure.get() || m_loader->isLastPage()) {
        m_restore.reset();
        return;
    }
    m_loader->loadNextPage();
}

void DayGroupedFolderList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        viewport()->update();
    }
    TileGridView::changeEvent(event);
}

void DayGroupedFolderList::retranslate() {
    m_empty->setText(translate("no_bundles"));
    m_noSearch->setTexts(searchText(), translate("something_must_be_wrong_bundle"),
                         translate("please_try_again_bundle"));
}
