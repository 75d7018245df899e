#include "presentation/views/auth/switcher_widget.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 50;

QPainterPath pill(const QRectF& box) {
    const qreal radius = std::min(kRadius, box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}
} // namespace

SwitcherWidget::SwitcherWidget(std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("switcher"));
    setFixedSize(switcherWidth, switcherHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(TextStyles::avenir20().bold().font);
    m_slide.setDuration(slideMs);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pillX = value.toReal();
        update();
    });
}

QRect SwitcherWidget::loginLabelRect() const {
    return {borderWidth, 0, loginWidth, switcherHeight};
}

QRect SwitcherWidget::signUpLabelRect() const {
    return {borderWidth + loginWidth, 0, signUpWidth, switcherHeight};
}

void SwitcherWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The black pill covers the current label and takes no taps.
    const QRect uncovered = m_isSignUp ? loginLabelRect() : signUpLabelRect();
    if (!uncovered.contains(at))
        return;
    m_isSignUp = !m_isSignUp;
    m_slide.stop();
    m_slide.setStartValue(m_pillX);
    m_slide.setEndValue(qreal(m_isSignUp ? loginWidth : 0));
    m_slide.start();
    update();
    if (m_onChanged)
        m_onChanged(m_isSignUp);
}

void SwitcherWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}

void SwitcherWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString login = translate("login");
    const QString signUp = translate("signup");

    const qreal inset = borderWidth / 2.0;
    painter.setPen(QPen(Qt::black, borderWidth));
    painter.drawPath(pill(QRectF(rect()).adjusted(inset, inset, -inset, -inset)));
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(loginLabelRect(), Qt::AlignCenter | Qt::TextSingleLine, login);
    painter.drawText(signUpLabelRect(), Qt::AlignCenter | Qt::TextSingleLine, signUp);

    const QRectF black(m_pillX, 0, pillWidth, switcherHeight);
    painter.fillPath(pill(black), Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(black, Qt::AlignCenter | Qt::TextSingleLine, m_isSignUp ? signUp : login);
}
