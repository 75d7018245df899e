#include "presentation/views/bundles/create_bundle_name_dialog.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/add_and_drop_media_widget.h"
#include "presentation/views/bundles/bundle_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QColor CreateBundleNameDialog::fieldFill = AppColors::paleGrey;
const QColor CreateBundleNameDialog::cancelColor = AppColors::darkGrey;

namespace {
constexpr int kPadding = 24;
constexpr int kFieldHeight = 56;
constexpr int kLabelGap = 12;
} // namespace

CreateBundleNameDialog::CreateBundleNameDialog(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), m_onDone(std::move(onDone)),
      m_controller(ControllerRegistry::instance().find<BundleController>()) {
    setObjectName(QStringLiteral("createBundleNameDialog"));
    m_text = new TextEditingController({}, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kPadding);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("createBundleTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);

    auto* content = new QWidget(this);
    content->setFixedSize(contentSize);
    auto* fieldColumn = new QVBoxLayout(content);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(kLabelGap);
    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("bundleNameLabel"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TextStyles::apply(m_label, TextStyles::avenir16().withWeight(QFont::Black));
    fieldColumn->addWidget(m_label);
    m_field = new TextInputWidget({.controller = m_text, .fillColor = fieldFill}, content);
    m_field->setObjectName(QStringLiteral("bundleNameField"));
    m_field->setFixedHeight(kFieldHeight);
    m_field->setOnEditingComplete([this] { save(); });
    fieldColumn->addWidget(m_field);
    fieldColumn->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(buttonGap);
    m_cancel =
        new SimpleButtonWidget({.onTap = [this] { AppDialogs::close(this); }, .color = cancelColor}, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new SimpleButtonWidget({.onTap = [this] { save(); }}, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    for (SimpleButtonWidget* button : {m_cancel, m_save}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    column->addLayout(row);
    retranslate();
}

void CreateBundleNameDialog::registerFactory() {
    AppDialogs::setCreateBundleNameFactory([](std::function<void()> onDone) -> QWidget* {
        return new CreateBundleNameDialog(std::move(onDone));
    });
}

void CreateBundleNameDialog::save() {
    // Blanks around a name would make a short one look long enough, and would end up on the server.
    const QString name = m_text->text().trimmed();
    if (name.size() < minimumNameLength) {
        focusField();
        return;
    }
    const std::function<void()> onDone = m_onDone;
    const QPointer<BundleController> controller = m_controller;
    AppDialogs::close(this);
    if (controller)
        controller->newBundleName.set(name);
    // The window outlives this dialog; nobody waits for it.
    AppDialogs::openWindowPopUp(new AddAndDropMediaWidget(name, onDone), {.title = name});
}

void CreateBundleNameDialog::focusField() {
    if (QWidget* editor = m_field->editor())
        editor->setFocus(Qt::OtherFocusReason);
}

void CreateBundleNameDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusField();
}

void CreateBundleNameDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CreateBundleNameDialog::retranslate() {
    m_title->setText(translate("create_new_bundle"));
    m_label->setText(translate("bundle_name"));
    m_cancel->setLabel(translate("cancel"));
    m_save->setLabel(translate("save"));
}
