#include "presentation/common_widgets/warning_dialog.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;
constexpr int kMinTextWidth = 232;
constexpr int kMaxTextWidth = 432;
} // namespace

WarningDialog::WarningDialog(const QString& message, QWidget* parent) : QWidget(parent), m_message(message) {
    setObjectName(QStringLiteral("warningDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kPadding);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("warningText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    TextStyles::apply(m_text, TextStyles::avenir20());
    column->addWidget(m_text, 0, Qt::AlignHCenter);

    m_ok = new SimpleButtonWidget({.label = translate("ok"),
                                   .onTap =
                                       [this] {
                                           if (auto* route = DialogRoute::of(this))
                                               route->finish();
                                       },
                                   .color = Qt::black,
                                   .textColor = Qt::white,
                                   .width = buttonWidth},
                                  this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    DialogRoute::setMainAction(m_ok);
    column->addWidget(m_ok, 0, Qt::AlignHCenter);
    retranslate();
}

void WarningDialog::retranslate() {
    const QString text = translateIfKey(m_message);
    m_text->setText(text);
    const int natural = m_text->fontMetrics().horizontalAdvance(text) + 4;
    m_text->setFixedWidth(std::clamp(natural, kMinTextWidth, kMaxTextWidth));
    m_ok->setLabel(translate("ok"));
}

void WarningDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
