#include "presentation/views/users/filter_title_widget.h"

#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

const QColor FilterTitleWidget::lineColor = AppColors::darkGrey;

FilterTitleWidget::FilterTitleWidget(QString titleKey, std::function<void()> onReset, QWidget* parent)
    : QWidget(parent), m_titleKey(std::move(titleKey)) {
    setObjectName(QStringLiteral("filterTitle"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("filterTitleText"));
    TextStyles::apply(m_title, TextStyles::avenir16().bold());
    row->addWidget(m_title, 1, Qt::AlignBottom);
    m_reset = new RoundIconWidget({AppSvg::xIcon(), std::move(onReset), QColor(Qt::transparent)}, crossSize,
                                  0, this);
    m_reset->setObjectName(QStringLiteral("filterResetButton"));
    m_reset->setVisible(false);
    row->addWidget(m_reset, 0, Qt::AlignTop);
    column->addLayout(row);

    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("filterTitleLine"));
    line->setFixedHeight(lineHeight);
    line->setAutoFillBackground(true);
    QPalette ground = line->palette();
    ground.setColor(QPalette::Window, lineColor);
    line->setPalette(ground);
    column->addWidget(line);
    retranslate();
}

void FilterTitleWidget::setActive(bool active) {
    m_active = active;
    m_reset->setVisible(active);
}

void FilterTitleWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterTitleWidget::retranslate() {
    m_title->setText(translate(m_titleKey));
    m_reset->setToolTip(translate("reset_filter"));
}
