#include "presentation/views/bundles/day_grouped_folder_list.h"

#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/utils/infinite_pagination_base.h"
#include "presentation/views/bundles/folder_widget.h"
#include "presentation/views/bundles/tile_navigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int kScrollMargin = 10;
} // namespace

DayGroupedFolderList::DayGroupedFolderList(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("folderListContent"));
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(sideMargin, 0, sideMargin, sideMargin);
    m_column->setSpacing(0);

    m_stateArea = new QWidget(m_content);
    m_stateArea->setObjectName(QStringLiteral("folderListState"));
    m_stateColumn = new QVBoxLayout(m_stateArea);
    m_stateColumn->setContentsMargins(0, 0, 0, placeholderGap);
    m_empty = new NoElementsPlaceholder(AppSvg::noBundles(), QString(), m_stateArea);
    m_stateColumn->addWidget(m_empty);
    m_noSearch = new NoSearchPlaceholder(QString(), QString(), QString(), AppSvg::noBundles(), m_stateArea);
    m_stateColumn->addWidget(m_noSearch);
    m_column->addWidget(m_stateArea);

    m_groupArea = new QWidget(m_content);
    m_groupArea->setObjectName(QStringLiteral("folderGroups"));
    m_groupArea->hide();
    m_groupColumn = new QVBoxLayout(m_groupArea);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(groupGap);
    m_column->addWidget(m_groupArea);

    m_failure = new LoadFailurePlaceholder(
        AppSvg::noBundles(),
        [this] {
            if (m_loader)
                m_loader->retry();
        },
        m_stateArea);
    m_failure->retryButton()->installEventFilter(this);
    m_failure->hide();
    m_stateColumn->addWidget(m_failure);
    m_column->addStretch(1);
    setWidget(m_content);
}

DayGroupedFolderList::~DayGroupedFolderList() {
    if (m_loader && m_loader->attachedView() == this)
        m_loader->attach(nullptr);
}

void DayGroupedFolderList::showLoader(InfinitePaginationBase& loader) {
    m_loader = &loader;
    loader.isLoading.watch(this, [this](bool) { rebuild(); });
    loader.failure.watch(this, [this](const std::optional<PageFailure>&) { rebuild(); });
    rebuild();
    loader.attach(this);
}

void DayGroupedFolderList::rebuild() {
    updateState();
    syncTiles();
    relinkFocusChain();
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
    if (failure)
        m_failure->setMessage(failure->messageKey);
    retranslate();
}

void DayGroupedFolderList::placeFailure(bool belowGroups) {
    QWidget* home = belowGroups ? m_content : m_stateArea;
    if (m_failure->parentWidget() == home)
        return;
    if (belowGroups) {
        m_stateColumn->removeWidget(m_failure);
        m_column->insertWidget(m_column->indexOf(m_groupArea) + 1, m_failure);
    } else {
        m_column->removeWidget(m_failure);
        m_stateColumn->addWidget(m_failure);
    }
}

DayGroupWidget* DayGroupedFolderList::appendGroup(QDate date, QWidget* leading) {
    auto* group = new DayGroupWidget(date, m_groupArea);
    if (leading) {
        leading->installEventFilter(this);
        group->setLeadingTile(leading);
    }
    m_groupColumn->addWidget(group);
    group->show();
    m_groups.append(group);
    m_groupArea->show();
    return group;
}

void DayGroupedFolderList::addTile(DayGroupWidget* group, FolderWidget* tile) {
    tile->installEventFilter(this);
    group->addTile(tile);
}

void DayGroupedFolderList::dropGroupsFrom(qsizetype index) {
    while (m_groups.size() > index)
        delete m_groups.takeLast();
    m_groupArea->setVisible(!m_groups.isEmpty());
}

QList<FolderWidget*> DayGroupedFolderList::folderTiles() const {
    QList<FolderWidget*> tiles;
    for (DayGroupWidget* group : m_groups)
        tiles << group->tiles();
    return tiles;
}

QList<QWidget*> DayGroupedFolderList::focusTiles() const {
    QList<QWidget*> tiles;
    for (DayGroupWidget* group : m_groups)
        tiles << group->allTiles();
    return tiles;
}

void DayGroupedFolderList::chainAfter(QWidget* previous) {
    m_focusAnchor = previous;
    relinkFocusChain();
}

void DayGroupedFolderList::relinkFocusChain() {
    FocusChain::link(m_focusAnchor, focusTiles() << m_failure->retryButton());
}

bool DayGroupedFolderList::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::FocusIn)
        ensureWidgetVisible(widget, kScrollMargin, kScrollMargin);
    if (widget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            TileNavigation::moveFocus(focusTiles(), widget, m_content, key->key()))
            return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void DayGroupedFolderList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QScrollArea::changeEvent(event);
}

void DayGroupedFolderList::retranslate() {
    m_empty->setText(translate("no_bundles"));
    m_noSearch->setTexts(searchText(), translate("something_must_be_wrong_bundle"),
                         translate("please_try_again_bundle"));
}
