#include "presentation/views/bundles/bundles_list_widget.h"

#include "core/clock.h"
#include "core/controller_registry.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_folder_model.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/filter_controller.h"

BundlesListWidget::BundlesListWidget(BundleController& bundles, FilterController& filter,
                                     BundleTileActions& actions, QWidget* parent)
    : DayGroupedFolderList(parent), m_bundles(&bundles), m_filter(&filter), m_actions(actions),
      m_model(new BundleFolderModel(bundles, this)) {
    setObjectName(QStringLiteral("bundlesList"));
    m_superAdmin = AuthController::signedInMayRemoveContent();
    showModel(m_model);
    auto& pagination = bundles.infinitePagination();
    pagination.items.watch(this, [this](const QList<BundleEntity>&) { rebuild(); });
    bundles.isSearching.watch(this, [this](bool) { rebuild(); });
    filter.hasActiveFilters.watch(this, [this](bool) { rebuild(); });
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>&) { applyRole(); });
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

void BundlesListWidget::syncModel() {
    m_model->setSuperAdmin(m_superAdmin);
    m_model->setMayDelete(m_superAdmin);
    m_model->setSearch(isSearching() ? searchText() : QString());
    // While the first page is on its way nothing is shown, the create tile neither.
    m_model->setLeadingTile(showsCreateTile() && state() != State::loading, Clock::now().toLocalTime().date());
}

void BundlesListWidget::openItem(int item) {
    if (item == DayGroupedFolderModel::leadingRow) {
        m_actions.createBundle();
        return;
    }
    if (m_bundles && item >= 0 && item < m_bundles->infinitePagination().items.get().size())
        m_actions.open(m_bundles->infinitePagination().items.get().at(item));
}

void BundlesListWidget::askToDeleteItem(int item) {
    if (m_superAdmin && m_bundles && item >= 0 && item < m_bundles->infinitePagination().items.get().size())
        m_actions.askToDelete(m_bundles->infinitePagination().items.get().at(item));
}

void BundlesListWidget::applyRole() {
    const bool superAdmin = AuthController::signedInMayRemoveContent();
    if (superAdmin == m_superAdmin)
        return;
    m_superAdmin = superAdmin;
    syncModel();
}
