#include "presentation/common_widgets/filter_menu.h"

#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
constexpr int kPaddingHorizontal = 16;
constexpr int kPaddingVertical = 24;
} // namespace

const QColor FilterMenu::background = AppColors::groundGrey;

FilterMenu::FilterMenu(QList<QWidget*> sections, bool open, std::function<void()> onApply, QWidget* parent)
    : QWidget(parent), m_sections(std::move(sections)), m_open(open),
      m_width(open ? openWidth : closedWidth) {
    setObjectName(QStringLiteral("filterMenu"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // The content keeps the open width while the panel narrows, so nothing re-wraps.
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(kPaddingHorizontal, kPaddingVertical, kPaddingHorizontal, kPaddingVertical);
    column->setSpacing(0);
    m_heading = new QLabel(m_content);
    m_heading->setObjectName(QStringLiteral("filterHeading"));
    TextStyles::apply(m_heading, TextStyles::avenir16().withWeight(QFont::ExtraBold));
    column->addWidget(m_heading);
    column->addSpacing(sectionGap);
    for (QWidget* section : std::as_const(m_sections)) {
        column->addWidget(section);
        column->addSpacing(sectionGap);
    }
    column->addStretch(1);
    if (onApply) {
        m_apply = new SimpleButtonWidget(
            {.onTap = std::move(onApply), .color = Qt::black, .textColor = Qt::white}, m_content);
        m_apply->setObjectName(QStringLiteral("applyButton"));
        column->addWidget(m_apply);
    }

    m_fade = new QGraphicsOpacityEffect(m_content);
    m_fade->setOpacity(open ? 1.0 : 0.0);
    m_content->setGraphicsEffect(m_fade);
    retranslate();
    setPanelWidth(m_width);
}

QSize FilterMenu::sizeHint() const {
    return {qRound(m_width), m_content->sizeHint().height()};
}

qreal FilterMenu::contentOpacity() const {
    return m_fade->opacity();
}

void FilterMenu::setPanelWidth(qreal width) {
    m_width = width;
    setFixedWidth(qRound(width));
    updateGeometry();
}

void FilterMenu::setOpen(bool open, bool animated) {
    m_open = open;
    if (m_widthAnimation)
        m_widthAnimation->stop();
    if (m_fadeAnimation)
        m_fadeAnimation->stop();
    const qreal targetWidth = open ? openWidth : closedWidth;
    const qreal targetOpacity = open ? 1.0 : 0.0;
    if (!animated) {
        setPanelWidth(targetWidth);
        m_fade->setOpacity(targetOpacity);
        return;
    }
    auto* width = new QPropertyAnimation(this, "panelWidth", this);
    width->setDuration(widthMillis);
    width->setEndValue(targetWidth);
    width->start(QAbstractAnimation::DeleteWhenStopped);
    m_widthAnimation = width;
    auto* fade = new QPropertyAnimation(m_fade, "opacity", this);
    fade->setDuration(fadeMillis);
    fade->setEndValue(targetOpacity);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_fadeAnimation = fade;
}

void FilterMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_content->setGeometry(0, 0, openWidth, height());
}

void FilterMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
}

void FilterMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterMenu::retranslate() {
    m_heading->setText(translate("filters"));
    if (m_apply)
        m_apply->setLabel(translate("apply"));
}
