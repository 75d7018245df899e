/*
 * Stacks the picture count, broken and modified date sections in one FilterMenu, whose callback
 * runs apply(). That passes the bundle controller to the filter controller, which holds the chosen
 * values.
 */
#include "presentation/views/bundles/bundle_filter_panel.h"

#include "presentation/common_widgets/filter_menu.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_by_modified_date.h"
#include "presentation/views/bundles/filter_by_picture_count.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/bundles/filter_only_broken.h"

#include <QVBoxLayout>

BundleFilterPanel::BundleFilterPanel(FilterController& filter, BundleController& bundles, QWidget* parent)
    : QWidget(parent), m_filter(&filter), m_bundles(&bundles) {
    setObjectName(QStringLiteral("bundleFilterPanel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_count = new FilterByPictureCount(filter, bundles);
    m_broken = new FilterOnlyBroken(filter, bundles);
    m_date = new FilterByModifiedDate(filter, bundles);
    m_menu = new FilterMenu({m_count, m_broken, m_date}, true, [this] { apply(); }, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_menu);
}

// With the Fixed horizontal policy this width is the one layouts give the panel; the height
// follows the menu's own hint.
QSize BundleFilterPanel::sizeHint() const { return {FilterMenu::openWidth, m_menu->sizeHint().height()}; }

void BundleFilterPanel::apply() {
    // Both controllers are QPointers, so applying after either was destroyed does nothing.
    if (m_filter && m_bundles)
        m_filter->apply(*m_bundles);
}
