#include "presentation/views/users/activity_filter.h"

#include "presentation/utils/filter_utils.h"
#include "presentation/views/users/custom_slider_widget.h"
#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/users/users_controller.h"

#include <QVBoxLayout>

namespace {
constexpr int kTitleGap = 12;
} // namespace

ActivityFilter::ActivityFilter(UsersController& controller, QWidget* parent)
    : QWidget(parent), m_controller(&controller) {
    setObjectName(QStringLiteral("activityFilter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTitleGap);
    m_title = new FilterTitleWidget(
        QStringLiteral("activities"),
        [this] {
            if (m_controller)
                m_controller->resetActivityFilter();
        },
        this);
    column->addWidget(m_title);
    m_slider = new CustomSliderWidget(
        FilterUtils::activityStepKeys(),
        [this](double start, double end) {
            if (m_controller)
                m_controller->moveActivityRange(start, end);
        },
        this);
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(sliderIndent, 0, 0, 0);
    indented->addWidget(m_slider);
    column->addLayout(indented);

    connect(&controller, &UsersController::filterSectionsChanged, this, &ActivityFilter::refresh);
    refresh();
}

void ActivityFilter::refresh() {
    if (!m_controller)
        return;
    m_title->setActive(m_controller->isActivityFilterActive);
    m_slider->setValues(m_controller->sliderStart, m_controller->sliderEnd);
}
