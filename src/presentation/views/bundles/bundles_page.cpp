#include "presentation/views/bundles/bundles_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/filter_toggle_button.h"
#include "presentation/common_widgets/search_page_layout.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/focus_chain.h"
#include "presentation/utils/keyboard_shortcuts.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/bundle_filter_panel.h"
#include "presentation/views/bundles/bundle_tile_actions.h"
#include "presentation/views/bundles/bundles_list_widget.h"
#include "presentation/views/bundles/filter_controller.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace {
template <typename T, typename... Args> T& registered(QObject* owner, Args&... args) {
    auto& controllers = ControllerRegistry::instance();
    if (auto* controller = controllers.find<T>())
        return *controller;
    // The home screen registers the controllers when it opens; a page shown on its own brings
    // its own, which go with it.
    return *controllers.put(std::make_unique<T>(args...), owner);
}
} // namespace

BundlesPage::BundlesPage(BundleType type, QWidget* parent) : QWidget(parent), m_type(type) {
    setObjectName(QStringLiteral("BundlesPage"));
    BundleController& bundles = registered<BundleController>(this, ServiceRegistry::instance());
    FilterController& filter = registered<FilterController>(this);
    m_bundles = &bundles;
    m_filter = &filter;
    m_actions = new BundleTileActions(bundles, this);

    m_appbar = new AppbarWithSearch({.controller = bundles.searchController(),
                                     .onSearch =
                                         [this](const QString& text) {
                                             if (m_bundles)
                                                 m_bundles->submitSearch(text);
                                         },
                                     .onRefresh = [this] { refreshList(); },
                                     .hintText = translate("search_bundles"),
                                     .filterOpen = filter.isFilterOpen.get()},
                                    this);
    m_list = new BundlesListWidget(bundles, filter, *m_actions, this);
    m_panel = new BundleFilterPanel(filter, bundles, this);
    SearchPageLayout::arrange(this, m_appbar, m_list, m_panel);

    m_filterButton = new FilterToggleButton(
        [this] {
            if (m_filter)
                m_filter->isFilterOpen.set(!m_filter->isFilterOpen.get());
        },
        this);
    m_filterButton->followPanel(m_panel);

    // Emptying the field after a search drops the search; the page listens while it is open.
    connect(bundles.searchController(), &TextEditingController::textChanged, this, [this](const QString& text) {
        if (m_bundles)
            m_bundles->onSearchFieldChanged(text);
    });
    applyFilterOpen(filter.isFilterOpen.get(), false);
    filter.isFilterOpen.watch(this, [this](bool open) { applyFilterOpen(open, true); });
    setUpKeyboard();
    retranslate();
}

BundlesPage::~BundlesPage() = default;

void BundlesPage::applyFilterOpen(bool open, bool animated) {
    m_appbar->setFilterOpen(open, animated);
    m_panel->setVisible(open);
    m_filterButton->setOpen(open);
}

void BundlesPage::setUpKeyboard() {
    m_appbar->searchButton()->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(m_appbar->searchField()->editor(), m_appbar->refreshButton());
    QWidget::setTabOrder(m_appbar->refreshButton(), m_filterButton);
    QWidget::setTabOrder(m_filterButton, m_panel);
    // The tiles come after the open panel's controls, not between the button and the panel.
    m_list->chainAfter(FocusChain::lastWithin(m_panel));

    auto* newBundle = new QShortcut(KeyboardShortcuts::newBundle, this);
    newBundle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(newBundle, &QShortcut::activated, this, [this] {
        // Not while a dialog is over the screen: the keys belong to it.
        if (AppDialogs::openDialogs().isEmpty())
            createBundle();
    });
}


void BundlesPage::focusSearch() { m_appbar->focusSearch(); }

void BundlesPage::refreshList() {
    if (m_bundles)
        m_bundles->refreshBundles();
}

void BundlesPage::createBundle() {
    m_actions->createBundle();
}

void BundlesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_filterButton->place();
}

void BundlesPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BundlesPage::retranslate() {
    m_appbar->setHintText(translate("search_bundles"));
    m_filterButton->setToolTip(translate("filters"));
}
