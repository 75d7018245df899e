#include "presentation/common_widgets/question_dialog.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 24;
constexpr int kTextWidth = 432;
const QColor kSecondary = AppColors::darkGrey;
} // namespace

QuestionDialog::QuestionDialog(QString questionKey, QString yesKey, QString noKey, QWidget* parent)
    : QWidget(parent), m_questionKey(std::move(questionKey)), m_yesKey(std::move(yesKey)),
      m_noKey(std::move(noKey)) {
    setObjectName(QStringLiteral("questionDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kPadding);

    m_question = new QLabel(this);
    m_question->setObjectName(QStringLiteral("questionText"));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    m_question->setFixedWidth(kTextWidth);
    TextStyles::apply(m_question, TextStyles::avenir20());
    column->addWidget(m_question, 0, Qt::AlignHCenter);

    auto answer = [this](bool yes) {
        return [this, yes] {
            if (auto* route = DialogRoute::of(this))
                route->finish(yes);
        };
    };
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(kPadding);
    m_no = new SimpleButtonWidget({.onTap = answer(false),
                                   .color = Qt::white,
                                   .textColor = kSecondary,
                                   .width = buttonWidth,
                                   .border = true},
                                  this);
    m_no->setObjectName(QStringLiteral("noButton"));
    m_yes = new SimpleButtonWidget(
        {.onTap = answer(true), .color = Qt::black, .textColor = Qt::white, .width = buttonWidth}, this);
    m_yes->setObjectName(QStringLiteral("yesButton"));
    buttons->addStretch(1);
    buttons->addWidget(m_no);
    buttons->addWidget(m_yes);
    buttons->addStretch(1);
    column->addLayout(buttons);
    setTabOrder(m_no, m_yes);
    retranslate();
}

void QuestionDialog::retranslate() {
    m_question->setText(translate(m_questionKey));
    m_yes->setLabel(translate(m_yesKey));
    m_no->setLabel(translate(m_noKey));
}

void QuestionDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
