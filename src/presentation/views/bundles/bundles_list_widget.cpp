#include "presentation/views/bundles/bundles_list_widget.h"

#include "core/clock.h"
#include "core/controller_registry.h"
#include "presentation/common_widgets/load_failure_placeholder.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_day_group_widget.h"
#include "presentation/views/bundles/bundle_grouping.h"
#include "presentation/views/bundles/bundle_tag.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/create_bundle_folder_widget.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/bundles/folder_widget.h"
#include "presentation/views/bundles/tile_navigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
constexpr int kScrollMargin = 10;
} // namespace

BundlesListWidget::BundlesListWidget(BundleController& bundles, FilterController& filter,
                                     BundleTileActions& actions, QWidget* parent)
    : QScrollArea(parent), m_bundles(&bundles), m_filter(&filter), m_actions(actions) {
    setObjectName(QStringLiteral("bundlesList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("bundlesListContent"));
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(sideMargin, 0, sideMargin, sideMargin);
    m_column->setSpacing(0);

    m_stateArea = new QWidget(m_content);
    m_stateArea->setObjectName(QStringLiteral("bundlesListState"));
    m_stateColumn = new QVBoxLayout(m_stateArea);
    m_stateColumn->setContentsMargins(0, 0, 0, placeholderGap);
    m_empty = new NoElementsPlaceholder(AppSvg::noBundles(), QString(), m_stateArea);
    m_stateColumn->addWidget(m_empty);
    m_noSearch = new NoSearchPlaceholder(QString(), QString(), QString(), AppSvg::noBundles(), m_stateArea);
    m_stateColumn->addWidget(m_noSearch);
    m_column->addWidget(m_stateArea);

    m_groupArea = new QWidget(m_content);
    m_groupArea->setObjectName(QStringLiteral("bundleGroups"));
    m_groupColumn = new QVBoxLayout(m_groupArea);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(groupGap);
    m_column->addWidget(m_groupArea);

    m_failure = new LoadFailurePlaceholder(
        AppSvg::noBundles(),
        [this] {
            if (m_bundles)
                m_bundles->infinitePagination().retry();
        },
        m_stateArea);
    m_failure->retryButton()->installEventFilter(this);
    m_stateColumn->addWidget(m_failure);
    m_column->addStretch(1);
    setWidget(m_content);

    auto& pagination = bundles.infinitePagination();
    pagination.items.watch(this, [this](const QList<BundleEntity>&) { rebuild(); });
    pagination.isLoading.watch(this, [this](bool) { rebuild(); });
    pagination.failure.watch(this, [this](const std::optional<PageFailure>&) { rebuild(); });
    bundles.isSearching.watch(this, [this](bool) { rebuild(); });
    filter.hasActiveFilters.watch(this, [this](bool) { rebuild(); });
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applyRole(); });
    m_superAdmin = isSuperAdmin();
    rebuild();
    pagination.attach(this);
}

BundlesListWidget::~BundlesListWidget() {
    if (m_bundles && m_bundles->infinitePagination().attachedView() == this)
        m_bundles->infinitePagination().attach(nullptr);
}

bool BundlesListWidget::isSuperAdmin() const {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    const std::optional<CurrentUser> user = auth ? auth->currentUser.get() : std::nullopt;
    return user && user->canRemoveContent();
}

bool BundlesListWidget::showsCreateTile() const {
    return m_bundles && m_filter && !m_bundles->isSearching.get() && !m_filter->hasActiveFilters.get();
}

void BundlesListWidget::rebuild() {
    updateState();
    syncGroups();
    relinkFocusChain();
}

void BundlesListWidget::updateState() {
    if (!m_bundles)
        return;
    auto& pagination = m_bundles->infinitePagination();
    const bool loading = pagination.isLoading.get();
    const bool failed = pagination.failure.get().has_value();
    if (!pagination.items.get().isEmpty())
        m_state = State::list;
    else if (loading)
        m_state = State::loading;
    else if (failed)
        m_state = State::failure;
    else if (m_bundles->isSearching.get())
        m_state = State::noResult;
    else
        m_state = State::empty;

    // A later page that failed is reported under what was loaded.
    placeFailure(m_state == State::list);
    m_empty->setVisible(m_state == State::empty);
    m_noSearch->setVisible(m_state == State::noResult);
    m_failure->setVisible(failed && !loading);
    m_stateArea->setVisible(m_state == State::empty || m_state == State::noResult || m_state == State::failure);
    if (failed)
        m_failure->setMessage(pagination.failure.get()->messageKey);
    retranslate();
}

void BundlesListWidget::placeFailure(bool belowGroups) {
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

FolderWidget* BundlesListWidget::makeTile(const BundleEntity& bundle) {
    const QString thumbnail = bundle.images.isEmpty() ? QString() : bundle.images.first().imageUrl;
    QPointer<BundlesListWidget> self(this);
    auto* tile = new FolderWidget({.name = bundle.name,
                                   .thumbnailUrl = thumbnail,
                                   .searchText = m_bundles ? m_bundles->searchText : QString(),
                                   .isSearching = m_bundles && m_bundles->isSearching.get(),
                                   .onOpen =
                                       [self, bundle] {
                                           if (self)
                                               self->m_actions.open(bundle);
                                       },
                                   .onDelete =
                                       [self, bundle] {
                                           if (self && self->m_superAdmin)
                                               self->m_actions.askToDelete(bundle);
                                       },
                                   .mayDelete = m_superAdmin});
    tile->setTags(BundleTag::of(bundle, m_superAdmin));
    tile->installEventFilter(this);
    return tile;
}

void BundlesListWidget::syncGroups() {
    if (!m_bundles)
        return;
    const bool shown = m_state != State::loading;
    const QDate today = Clock::now().toLocalTime().date();
    const QList<GroupedBundlesViewModel> wanted =
        shown ? BundleGrouping::group(m_bundles->infinitePagination().items.get(), today, showsCreateTile())
              : QList<GroupedBundlesViewModel>();
    m_groupArea->setVisible(!wanted.isEmpty());

    // Pages only ever add to the end, so the groups on screen are kept as far as they agree.
    qsizetype kept = 0;
    while (kept < m_groups.size() && kept < wanted.size()) {
        BundleDayGroupWidget* group = m_groups[kept];
        const GroupedBundlesViewModel& model = wanted[kept];
        if (group->date() != model.date || (group->createTile() != nullptr) != model.hasCreateTile)
            break;
        qsizetype same = 0;
        while (same < group->bundles().size() && same < model.bundles.size() &&
               group->bundles()[same] == model.bundles[same])
            ++same;
        group->truncate(same);
        for (qsizetype i = same; i < model.bundles.size(); ++i)
            group->addBundle(model.bundles[i], makeTile(model.bundles[i]));
        ++kept;
    }
    while (m_groups.size() > kept)
        delete m_groups.takeLast();
    for (qsizetype i = kept; i < wanted.size(); ++i) {
        const GroupedBundlesViewModel& model = wanted[i];
        auto* group = new BundleDayGroupWidget(model.date, m_groupArea);
        if (model.hasCreateTile) {
            auto* create = new CreateBundleFolderWidget([this] { m_actions.createBundle(); });
            create->installEventFilter(this);
            group->setCreateTile(create);
        }
        for (const BundleEntity& bundle : model.bundles)
            group->addBundle(bundle, makeTile(bundle));
        m_groupColumn->addWidget(group);
        group->show();
        m_groups.append(group);
    }
}

void BundlesListWidget::applyRole() {
    const bool superAdmin = isSuperAdmin();
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    for (BundleDayGroupWidget* group : std::as_const(m_groups)) {
        for (qsizetype i = 0; i < group->tiles().size(); ++i) {
            group->tiles()[i]->setMayDelete(superAdmin);
            group->tiles()[i]->setTags(BundleTag::of(group->bundles()[i], superAdmin));
        }
    }
}

QList<FolderWidget*> BundlesListWidget::folderTiles() const {
    QList<FolderWidget*> tiles;
    for (BundleDayGroupWidget* group : m_groups)
        tiles << group->tiles();
    return tiles;
}

QList<QWidget*> BundlesListWidget::focusTiles() const {
    QList<QWidget*> tiles;
    for (BundleDayGroupWidget* group : m_groups)
        tiles << group->allTiles();
    return tiles;
}

void BundlesListWidget::chainAfter(QWidget* previous) {
    m_focusAnchor = previous;
    relinkFocusChain();
}

void BundlesListWidget::relinkFocusChain() {
    FocusChain::link(m_focusAnchor, focusTiles() << m_failure->retryButton());
}

bool BundlesListWidget::eventFilter(QObject* watched, QEvent* event) {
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

void BundlesListWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QScrollArea::changeEvent(event);
}

void BundlesListWidget::retranslate() {
    m_empty->setText(translate("no_bundles"));
    const QString searched = m_bundles ? m_bundles->searchText : QString();
    m_noSearch->setTexts(searched, translate("something_must_be_wrong_bundle"), translate("please_try_again_bundle"));
}
