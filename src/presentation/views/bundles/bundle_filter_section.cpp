/*
 * Gives a filter section its title and a column for the controls below it. The title's reset
 * callback calls the FilterController member that the section passed in, handing it the bundle
 * controller.
 */
#include "presentation/views/bundles/bundle_filter_section.h"

#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/users/filter_title_widget.h"

#include <QVBoxLayout>

namespace {
constexpr int kTitleGap = 12;
} // namespace

BundleFilterSection::BundleFilterSection(FilterController& filter, BundleController& bundles,
                                         const QString& titleKey, Reset reset, QWidget* parent)
    : QWidget(parent), m_filter(&filter), m_bundles(&bundles) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kTitleGap);
    m_title = new FilterTitleWidget(
        titleKey,
        [this, reset] {
            // Does nothing once either controller is destroyed.
            if (m_filter && m_bundles)
                ((*m_filter).*reset)(*m_bundles);
        },
        this);
    m_column->addWidget(m_title);
}
