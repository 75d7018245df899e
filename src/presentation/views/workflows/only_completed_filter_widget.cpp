#include "presentation/views/workflows/only_completed_filter_widget.h"

#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/workflows/workflow_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTitleGap = 12;
} // namespace

OnlyCompletedFilterWidget::OnlyCompletedFilterWidget(WorkflowController& workflows, QWidget* parent)
    : QWidget(parent), m_workflows(&workflows) {
    setObjectName(QStringLiteral("onlyCompletedFilter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTitleGap);
    m_title = new FilterTitleWidget(
        QStringLiteral("show_only"),
        [this] {
            if (m_workflows)
                m_workflows->onlyCompleted.set(false);
        },
        this);
    column->addWidget(m_title);

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("completedWorkflowsLabel"));
    TextStyles::apply(m_label, TextStyles::avenir14());
    m_box = new CheckBoxFilter(
        m_label,
        [this] {
            if (m_workflows)
                m_workflows->onlyCompleted.set(!m_workflows->onlyCompleted.get());
        },
        workflows.onlyCompleted.get(), this);
    m_box->setObjectName(QStringLiteral("onlyCompletedBox"));
    column->addWidget(m_box);

    workflows.onlyCompleted.watch(this, [this](bool ticked) {
        m_box->setChecked(ticked);
        m_title->setActive(ticked);
    });
    m_title->setActive(workflows.onlyCompleted.get());
    retranslate();
}

void OnlyCompletedFilterWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OnlyCompletedFilterWidget::retranslate() {
    m_label->setText(translate("completed_workflows"));
    m_box->setAccessibleName(translate("completed_workflows"));
}
