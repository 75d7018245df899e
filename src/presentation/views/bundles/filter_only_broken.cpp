#include "presentation/views/bundles/filter_only_broken.h"

#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/users/filter_title_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

FilterOnlyBroken::FilterOnlyBroken(FilterController& filter, BundleController& bundles, QWidget* parent)
    : BundleFilterSection(filter, bundles, QStringLiteral("show_only"), &FilterController::resetOnlyBroken, parent) {
    setObjectName(QStringLiteral("filterOnlyBroken"));

    // The icon keeps to the box's side however wide the row is.
    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->addWidget(new SvgIconWidget(AppSvg::broken(), QSize(iconSize, iconSize), label));
    labelRow->addStretch(1);
    m_box = new CheckBoxFilter(label, [this] { toggle(); }, filter.onlyBroken.get().value_or(false), this);
    m_box->setObjectName(QStringLiteral("onlyBrokenBox"));
    column()->addWidget(m_box);

    filter.onlyBroken.watch(this, [this](const std::optional<bool>& onlyBroken) {
        const bool ticked = onlyBroken.value_or(false);
        m_box->setChecked(ticked);
        title()->setActive(ticked);
    });
    retranslate();
}

void FilterOnlyBroken::toggle() {
    if (m_filter)
        m_filter->toggleOnlyBroken();
}

void FilterOnlyBroken::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterOnlyBroken::retranslate() {
    m_box->setToolTip(translate("broken"));
    m_box->setAccessibleName(translate("broken"));
}
