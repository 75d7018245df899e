#include "presentation/views/auth/edit_hostname_dialog.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(TextStyles::avenir16().font);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 8px 12px; color: black; }"
                                         "QPushButton:hover { background: #F6F6F6; border-radius: 8px; }"));
    return button;
}
} // namespace

EditHostnameDialog::EditHostnameDialog(std::function<void(const QString&)> onSaved, QWidget* parent)
    : QWidget(parent), m_onSaved(std::move(onSaved)) {
    setObjectName(QStringLiteral("editHostnameDialog"));
    setFixedWidth(dialogWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding / 2);
    layout->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Edit Hostname"), this);
    TextStyles::apply(title, TextStyles::avenir24());
    layout->addWidget(title);

    auto* label = new QLabel(QStringLiteral("Hostname"), this);
    TextStyles::apply(label, TextStyles::avenir14().withColor(AppColors::darkGrey));
    layout->addWidget(label);
    m_field = new TextInputWidget({.cornerRadius = 12,
                                   .fillColor = AppColors::groundGrey,
                                   .textStyle = TextStyles::avenir16(),
                                   .paddingLeft = 14,
                                   .paddingRight = 14},
                                  this);
    m_field->setObjectName(QStringLiteral("hostnameField"));
    m_field->setFixedHeight(46);
    m_field->setText(initialHostname());
    m_field->setOnEditingComplete([this] { save(); });
    layout->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = textButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("hostnameCancel"));
    m_save = textButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("hostnameSave"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { AppDialogs::close(this); });
    connect(m_save, &QPushButton::clicked, this, &EditHostnameDialog::save);
}

QString EditHostnameDialog::initialHostname() {
    auto* app = ControllerRegistry::instance().find<AppController>();
    return withoutVersion(app ? app->getHostname() : QString());
}

QString EditHostnameDialog::withoutVersion(QString versionedBase) {
    if (versionedBase.endsWith(QLatin1String("/v1")))
        versionedBase.chop(3);
    return versionedBase;
}

void EditHostnameDialog::save() {
    const QString hostname = m_field->text();
    auto& services = ServiceRegistry::instance();
    if (services.isRegistered<SettingsStore>())
        services.get<SettingsStore>()->setString(SettingsKeys::hostname, hostname);
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->setHostname(hostname);
    if (m_onSaved)
        m_onSaved(hostname);
    AppDialogs::close(this, hostname);
}
