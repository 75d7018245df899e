#include "presentation/common_widgets/delete_confirm_widget.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QColor DeleteConfirmWidget::circleColor = AppColors::brokenRed;
const QColor DeleteConfirmWidget::backColor = AppColors::darkGrey;

DeleteConfirmWidget::DeleteConfirmWidget(Action action, QString question, QWidget* parent)
    : QWidget(parent), m_action(std::move(action)) {
    setObjectName(QStringLiteral("deleteConfirm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(0);
    column->addStretch(1);

    auto* circle =
        new RoundIconWidget({AppSvg::deleteIcon(Qt::white), {}, circleColor}, circleSize, 34, this);
    circle->setAttribute(Qt::WA_TransparentForMouseEvents);
    circle->setFocusPolicy(Qt::NoFocus);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(30);

    m_question = new QLabel(std::move(question), this);
    m_question->setObjectName(QStringLiteral("deleteQuestion"));
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    TextStyles::apply(m_question, TextStyles::avenir20().bold());
    column->addWidget(m_question);
    column->addSpacing(40);

    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addStretch(1);
    m_back = new SimpleButtonWidget({.onTap = [this] { closeDialog(); },
                                     .color = backColor,
                                     .textColor = Qt::white,
                                     .width = buttonWidth},
                                    this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_delete = new SimpleButtonWidget({.onTap =
                                           [this] {
                                               if (m_action)
                                                   m_action(QPointer<DeleteConfirmWidget>(this));
                                           },
                                       .color = Qt::black,
                                       .textColor = Qt::white,
                                       .width = buttonWidth},
                                      this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    row->addWidget(m_back);
    row->addWidget(m_delete);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    retranslate();
}

void DeleteConfirmWidget::closeDialog() {
    if (auto* route = DialogRoute::of(this))
        route->finish();
}

void DeleteConfirmWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DeleteConfirmWidget::retranslate() {
    m_back->setLabel(translate("back"));
    m_delete->setLabel(translate("delete"));
}
