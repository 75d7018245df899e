#include "presentation/views/users/add_user_widget.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kTextGap = 12;
constexpr int kPlusMargin = 22;
} // namespace

const QColor AddUserWidget::activeBackground = AppColors::paleGrey;
const QColor AddUserWidget::idleBackground = AppColors::groundGrey;
const QColor AddUserWidget::idleForeground = AppColors::paleGrey;

AddUserWidget::AddUserWidget(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("addUserCard"));
    setFixedHeight(cardHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(cardHeight + kTextGap, 0, 0, 0);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("addUserText"));
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    m_text->setText(translate("create_user"));
    restyle();
}

void AddUserWidget::restyle() {
    TextStyles::apply(m_text, TextStyles::avenir16().bold().withColor(foreground()));
    update();
}

void AddUserWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = cardHeight / 2.0;
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(pill, background());
    const QRectF circle(ringWidth / 2.0, ringWidth / 2.0, cardHeight - ringWidth, cardHeight - ringWidth);
    painter.setPen(QPen(foreground(), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    AppSvg::plus(foreground())
        .paint(painter, QRectF(0, 0, cardHeight, cardHeight)
                            .adjusted(kPlusMargin, kPlusMargin, -kPlusMargin, -kPlusMargin));
}

void AddUserWidget::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    restyle();
    QWidget::enterEvent(event);
}

void AddUserWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    restyle();
    QWidget::leaveEvent(event);
}

void AddUserWidget::focusInEvent(QFocusEvent* event) {
    restyle();
    QWidget::focusInEvent(event);
}

void AddUserWidget::focusOutEvent(QFocusEvent* event) {
    restyle();
    QWidget::focusOutEvent(event);
}

void AddUserWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AddUserWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AddUserWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        m_text->setText(translate("create_user"));
    QWidget::changeEvent(event);
}
