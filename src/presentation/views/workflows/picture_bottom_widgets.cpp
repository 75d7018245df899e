#include "presentation/views/workflows/picture_bottom_widgets.h"

#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 10;
constexpr int kButtonWidth = 160;
const QColor kFieldFill = QColor::fromRgba(0xFFF2F2F2);
const QColor kDeleteColor = QColor::fromRgba(0xFFE53935);
} // namespace

PictureBottomWidgets::PictureBottomWidgets(TextEditingController* description, std::function<void()> onDelete,
                                           std::function<void()> onSave, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pictureBottomWidgets"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    m_description = new TextInputWidget(
        {.controller = description, .lines = 6, .cornerRadius = 24, .fillColor = kFieldFill}, this);
    m_description->setObjectName(QStringLiteral("stepDescriptionField"));
    // Tab leaves the description instead of typing a tab into it.
    if (QPlainTextEdit* edit = m_description->textEdit())
        edit->setTabChangesFocus(true);
    column->addWidget(m_description);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(2 * kGap);
    buttons->addStretch(1);
    m_delete = new SimpleButtonWidget({.onTap = std::move(onDelete),
                                       .color = Qt::white,
                                       .textColor = kDeleteColor,
                                       .width = kButtonWidth,
                                       .border = true},
                                      this);
    m_delete->setObjectName(QStringLiteral("deleteStepButton"));
    buttons->addWidget(m_delete);
    m_save = new SimpleButtonWidget(
        {.onTap = std::move(onSave), .color = Qt::black, .textColor = Qt::white, .width = kButtonWidth},
        this);
    m_save->setObjectName(QStringLiteral("saveStepButton"));
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    setTabOrder(m_description->editor(), m_delete);
    setTabOrder(m_delete, m_save);
    retranslate();
}

void PictureBottomWidgets::retranslate() {
    m_description->setHintText(translate("enter_step_description"));
    m_delete->setLabel(translate("delete"));
    m_save->setLabel(translate("save"));
}

void PictureBottomWidgets::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
