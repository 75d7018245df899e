#include "presentation/common_widgets/language_dialog.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/language_flag_button.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/lang_utils.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/language_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 32;
} // namespace

LanguageDialog::LanguageDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("languageDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(24);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("languageTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const auto& languages = LangUtils::languages();
    for (int i = 0; i < languages.size(); ++i) {
        auto* flag = new LanguageFlagButton(languages[i].flagAsset, languages[i].language.name, flagSize, this);
        flag->setObjectName(QStringLiteral("flag_") + languages[i].language.code);
        connect(flag, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        row->addWidget(flag);
        row->addStretch(1);
        m_flags.append(flag);
    }
    column->addLayout(row);

    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("languageOk"));
    ok->setFlat(true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: black; }"
                                     "QPushButton:focus { text-decoration: underline; }"));
    ok->setFont(TextStyles::avenir24().font);
    connect(ok, &QPushButton::clicked, this, [this] { AppDialogs::close(this); });
    column->addWidget(ok, 0, Qt::AlignHCenter);
    m_ok = ok;

    for (int i = 0; i + 1 < m_flags.size(); ++i)
        setTabOrder(m_flags[i], m_flags[i + 1]);
    if (!m_flags.isEmpty())
        setTabOrder(m_flags.last(), m_ok);
    retranslate();
    refreshMarks();
}

QList<QAbstractButton*> LanguageDialog::flagButtons() const {
    QList<QAbstractButton*> buttons;
    for (auto* flag : m_flags)
        buttons.append(flag);
    return buttons;
}

void LanguageDialog::choose(int index) {
    auto* controller = ControllerRegistry::instance().find<LanguageController>();
    const auto languages = LangUtils::appLanguages();
    if (!controller || index < 0 || index >= languages.size())
        return;
    if (controller->onLanguageChange)
        controller->onLanguageChange(languages[index]);
    refreshMarks();
}

void LanguageDialog::refreshMarks() {
    const QString current = Localization::instance().currentCode();
    const auto& languages = LangUtils::languages();
    for (int i = 0; i < m_flags.size(); ++i)
        m_flags[i]->setCurrent(languages[i].language.code == current);
}

void LanguageDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The keyboard starts on the language in use.
    for (auto* flag : std::as_const(m_flags))
        if (flag->isCurrent())
            flag->setFocus(Qt::OtherFocusReason);
}

void LanguageDialog::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step != 0) {
        for (int i = 0; i < m_flags.size(); ++i) {
            if (m_flags[i]->hasFocus()) {
                m_flags[(i + step + m_flags.size()) % m_flags.size()]->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void LanguageDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LanguageDialog::retranslate() {
    m_title->setText(translate("change_language"));
    m_ok->setText(translate("ok"));
}
