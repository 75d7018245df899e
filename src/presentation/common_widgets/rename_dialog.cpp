#include "presentation/common_widgets/rename_dialog.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;
constexpr int kFieldHeight = 56;
} // namespace

const QColor RenameDialog::fieldFill = AppColors::paleGrey;
const QColor RenameDialog::cancelColor = AppColors::darkGrey;

RenameDialog::RenameDialog(const QString& currentName, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("renameDialog"));
    m_controller = new TextEditingController(currentName, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kPadding);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("renameTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);

    m_field = new TextInputWidget({.controller = m_controller, .fillColor = fieldFill}, this);
    m_field->setObjectName(QStringLiteral("renameField"));
    m_field->setFixedSize(contentWidth, kFieldHeight);
    column->addWidget(m_field);

    auto* row = new QHBoxLayout;
    row->setSpacing(buttonGap);
    const auto close = [this](const QVariant& result) {
        if (auto* route = DialogRoute::of(this))
            route->finish(result);
    };
    m_cancel = new SimpleButtonWidget(
        {.onTap = [close] { close(QVariant()); }, .color = cancelColor, .textColor = Qt::white}, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new SimpleButtonWidget({.onTap = [this, close] { close(QVariant(m_controller->text())); },
                                     .color = Qt::black,
                                     .textColor = Qt::white},
                                    this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_field->setOnEditingComplete([this] { m_save->click(); });
    for (SimpleButtonWidget* button : {m_cancel, m_save}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    column->addLayout(row);
    retranslate();
}

void RenameDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Ready for typing: the name is selected, so typing replaces it and Enter keeps it.
    if (QWidget* editor = m_field->editor()) {
        editor->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* line = m_field->lineEdit())
            line->selectAll();
    }
}

void RenameDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RenameDialog::retranslate() {
    m_title->setText(translate("rename"));
    m_cancel->setLabel(translate("cancel"));
    m_save->setLabel(translate("save"));
}
