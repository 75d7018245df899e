#include "presentation/views/start_up/start_up_view.h"

#include "presentation/common_widgets/progress_spinner_widget.h"
#include "presentation/common_widgets/svg_icon_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The logo is a word mark, about four times as wide as it is high.
constexpr QSize kLogoSize{280, 72};
constexpr int kSpinnerDiameter = 32;
} // namespace

StartUpView::StartUpView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startUpView"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* logo = new SvgIconWidget(AppSvg::zelmoLogoOriginal(), kLogoSize, this);
    logo->setAccessibleName(QStringLiteral("ZelmoDesktop"));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(40);
    auto* spinner = new ProgressSpinnerWidget(AppColors::accentYellow, kSpinnerDiameter, this);
    spinner->setFixedSize(kSpinnerDiameter, kSpinnerDiameter);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("startUpText"));
    m_text->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_text, TextStyles::avenir16().withColor(AppColors::darkGrey));
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    retranslate();
}

QString StartUpView::text() const {
    return m_text->text();
}

void StartUpView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void StartUpView::retranslate() {
    m_text->setText(translate("starting_connecting"));
    // The spinner says nothing to a screen reader; the text says what is going on.
    setAccessibleName(m_text->text());
}
