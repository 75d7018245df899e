#include "presentation/views/workflows/workflow_editor_placeholder.h"

#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/workflows/workflow_controller.h"
#include "presentation/views/workflows/workflow_names.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 96;
constexpr int kSideMargin = 60;
const QColor kIconColor = QColor::fromRgba(0xFF656565);

QLabel* centredLine(const TextStyle& style, const QString& objectName, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setObjectName(objectName);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    TextStyles::apply(line, style);
    return line;
}
} // namespace

WorkflowEditorPlaceholder::WorkflowEditorPlaceholder(WorkflowController& workflows, QString bundleName,
                                                     WorkflowType workflowType, QWidget* parent)
    : QWidget(parent), m_workflows(&workflows), m_bundleName(std::move(bundleName)), m_workflowType(workflowType) {
    setObjectName(QStringLiteral("workflowEditorPlaceholder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addStretch(1);
    const QSize iconSize(kIconSize, kIconSize);
    column->addWidget(new SvgIconWidget(SvgPicture(AppSvg::documentIcon().resource(), kIconColor,
                                                   SvgPicture::Fit::Contain, iconSize),
                                        iconSize, this),
                      0, Qt::AlignHCenter);
    m_name = centredLine(TextStyles::avenir30().withWeight(QFont::Bold), QStringLiteral("workflowName"), this);
    column->addWidget(m_name);
    m_steps = centredLine(TextStyles::avenir20(), QStringLiteral("workflowStepCount"), this);
    column->addWidget(m_steps);
    m_notice = centredLine(TextStyles::avenir16(), QStringLiteral("stepsEditorNotice"), this);
    column->addWidget(m_notice);
    column->addStretch(2);

    workflows.workflowPictures.watch(this, [this](const QHash<QString, QList<WorkflowPictureEntity>>&) {
        retranslate();
    });
    retranslate();
    load();
}

void WorkflowEditorPlaceholder::setBundleName(const QString& bundleName) {
    m_bundleName = bundleName;
    retranslate();
    load();
}

void WorkflowEditorPlaceholder::load() {
    if (m_workflows)
        m_workflows->getWorkflow(m_bundleName);
}

void WorkflowEditorPlaceholder::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WorkflowEditorPlaceholder::retranslate() {
    m_name->setText(WorkflowNames::displayName(m_bundleName));
    const auto& steps = m_workflows ? m_workflows->workflowPictures.get() : QHash<QString, QList<WorkflowPictureEntity>>();
    const auto found = steps.constFind(m_bundleName);
    m_steps->setVisible(found != steps.constEnd());
    if (found != steps.constEnd())
        m_steps->setText(translate("workflow_steps_count").arg(found->size()));
    m_notice->setText(translate("steps_editor_unavailable"));
}
