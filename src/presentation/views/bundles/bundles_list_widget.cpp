#include "presentation/views/bundles/bundles_list_widget.h"

#include "core/clock.h"
#include "core/controller_registry.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_grouping.h"
#include "presentation/views/bundles/bundle_tag.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/create_bundle_folder_widget.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/bundles/folder_widget.h"

BundlesListWidget::BundlesListWidget(BundleController& bundles, FilterController& filter,
                                     BundleTileActions& actions, QWidget* parent)
    : DayGroupedFolderList(parent), m_bundles(&bundles), m_filter(&filter), m_actions(actions) {
    setObjectName(QStringLiteral("bundlesList"));
    auto& pagination = bundles.infinitePagination();
    pagination.items.watch(this, [this](const QList<BundleEntity>&) { rebuild(); });
    bundles.isSearching.watch(this, [this](bool) { rebuild(); });
    filter.hasActiveFilters.watch(this, [this](bool) { rebuild(); });
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applyRole(); });
    m_superAdmin = AuthController::signedInMayRemoveContent();
    showLoader(pagination);
}

BundlesListWidget::~BundlesListWidget() = default;

bool BundlesListWidget::showsCreateTile() const {
    return m_bundles && m_filter && !m_bundles->isSearching.get() && !m_filter->hasActiveFilters.get();
}

bool BundlesListWidget::hasItems() const {
    return m_bundles && !m_bundles->infinitePagination().items.get().isEmpty();
}

bool BundlesListWidget::isSearching() const { return m_bundles && m_bundles->isSearching.get(); }

QString BundlesListWidget::searchText() const { return m_bundles ? m_bundles->searchText : QString(); }

FolderWidget* BundlesListWidget::makeTile(const BundleEntity& bundle) {
    const QString thumbnail = bundle.thumbnailUrl;
    QPointer<BundlesListWidget> self(this);
    auto* tile = new FolderWidget({.name = bundle.name,
                                   .thumbnailUrl = thumbnail,
                                   .searchText = searchText(),
                                   .isSearching = isSearching(),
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
    return tile;
}

void BundlesListWidget::syncTiles() {
    if (!m_bundles)
        return;
    const QDate today = Clock::now().toLocalTime().date();
    const QList<GroupedBundlesViewModel> wanted =
        state() != State::loading
            ? BundleGrouping::group(m_bundles->infinitePagination().items.get(), today, showsCreateTile())
            : QList<GroupedBundlesViewModel>();
    syncGroups(
        wanted, m_shown, [this](const BundleEntity& bundle) { return makeTile(bundle); },
        [this]() -> QWidget* { return new CreateBundleFolderWidget([this] { m_actions.createBundle(); }); });
}

void BundlesListWidget::applyRole() {
    const bool superAdmin = AuthController::signedInMayRemoveContent();
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    for (qsizetype g = 0; g < groups().size() && g < m_shown.size(); ++g) {
        const QList<FolderWidget*>& tiles = groups()[g]->tiles();
        for (qsizetype i = 0; i < tiles.size() && i < m_shown[g].size(); ++i) {
            tiles[i]->setMayDelete(superAdmin);
            tiles[i]->setTags(BundleTag::of(m_shown[g][i], superAdmin));
        }
    }
}
