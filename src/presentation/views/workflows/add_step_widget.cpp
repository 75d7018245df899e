#include "presentation/views/workflows/add_step_widget.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kButtonSize = 40;
constexpr int kButtonMargin = 10;
} // namespace

AddStepWidget::AddStepWidget(std::function<void()> onAdd, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("addStepWidget"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("stepsLabel"));
    TextStyles::apply(m_label, TextStyles::avenir24().bold());
    row->addWidget(m_label, 1);
    m_add =
        new RoundIconWidget({.icon = AppSvg::add(), .onTap = std::move(onAdd), .color = QColor(Qt::black)},
                            kButtonSize, kButtonMargin, this);
    m_add->setObjectName(QStringLiteral("addStepButton"));
    m_add->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_add);
    retranslate();
}

void AddStepWidget::retranslate() {
    m_label->setText(translate("steps"));
}

void AddStepWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
