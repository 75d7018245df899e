#include "presentation/views/workflows/picture_top_widgets_row.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
const QColor kPlusTint = AppColors::darkGrey;
const QColor kTitleFill = QColor::fromRgba(0xFFF2F2F2);
constexpr int kPickSize = 46;
} // namespace

PictureTopWidgetsRow::PictureTopWidgetsRow(TextEditingController* title, std::function<void()> onPick,
                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pictureTopWidgetsRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_title = new TextInputWidget({.controller = title, .fillColor = kTitleFill}, this);
    m_title->setObjectName(QStringLiteral("stepTitleField"));
    row->addWidget(m_title, 1);
    m_pick = new RoundIconWidget(
        {.icon = AppSvg::plus(kPlusTint), .onTap = std::move(onPick), .color = kTitleFill}, kPickSize,
        std::nullopt, this);
    m_pick->setObjectName(QStringLiteral("pickStepPictureButton"));
    row->addWidget(m_pick);
    retranslate();
}

void PictureTopWidgetsRow::setPickVisible(bool visible) {
    m_pick->setVisible(visible);
}

void PictureTopWidgetsRow::setTitleError(bool error) {
    m_title->setError(error);
}

void PictureTopWidgetsRow::retranslate() {
    m_title->setHintText(translate("enter_step_title"));
}

void PictureTopWidgetsRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
