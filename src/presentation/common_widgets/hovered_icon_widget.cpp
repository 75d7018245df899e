#include "presentation/common_widgets/hovered_icon_widget.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/measure_widget.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
QPointF pointOf(const QRectF& rect, Qt::Alignment align) {
    qreal x = rect.center().x();
    qreal y = rect.center().y();
    if (align & Qt::AlignLeft)
        x = rect.left();
    else if (align & Qt::AlignRight)
        x = rect.right();
    if (align & Qt::AlignTop)
        y = rect.top();
    else if (align & Qt::AlignBottom)
        y = rect.bottom();
    return {x, y};
}
} // namespace

HoveredIconWidget::HoveredIconWidget(QWidget* content, QWidget* anchor, Placement placement, QWidget* parent)
    : QWidget(parent), m_anchor(anchor), m_content(content), m_placement(placement) {
    setObjectName(QStringLiteral("hoveredIcon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_anchor);
    m_anchor->installEventFilter(this);

    m_popup = new QWidget(this);
    m_popup->setObjectName(QStringLiteral("hoverPopup"));
    m_popup->hide();
    m_popup->installEventFilter(this);
    m_content->setParent(m_popup);
    m_fade = new QGraphicsOpacityEffect(m_popup);
    m_fade->setOpacity(0.0);
    m_popup->setGraphicsEffect(m_fade);

    m_sizeAnimation = new QVariantAnimation(this);
    m_sizeAnimation->setDuration(resizeMillis);
    connect(m_sizeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { placePopup(value.toSize()); });
    m_fadeAnimation = new QVariantAnimation(this);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_fade->setOpacity(value.toReal()); });
    connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_popup && !m_visible && !m_overPopup)
            m_popup->hide();
    });
}

HoveredIconWidget::~HoveredIconWidget() {
    // The pop-up may live in the window's overlay rather than under this widget.
    if (m_popup && m_popup->parent() != this)
        delete m_popup;
}

QSize HoveredIconWidget::targetSize() const {
    // Only the pointer over the pop-up unfolds it: the window system may report entering the
    // pop-up before leaving the anchor under it, or never report leaving the anchor at all.
    return m_overPopup ? m_size : collapsedSize;
}

void HoveredIconWidget::anchorEntered() {
    m_visible = true;
    m_size = measureWidget(m_content);
    m_expanded = true;
    apply();
}

void HoveredIconWidget::anchorLeft() {
    m_expanded = false;
    // Left for the pop-up over it: that one keeps it unfolded.
    if (!m_overPopup) {
        m_visible = false;
        m_size = collapsedSize;
    }
    apply();
}

void HoveredIconWidget::popupEntered() {
    m_visible = true;
    m_overPopup = true;
    m_size = measureWidget(m_content);
    apply();
}

void HoveredIconWidget::popupLeft() {
    m_visible = false;
    m_overPopup = false;
    m_expanded = false;
    m_size = collapsedSize;
    apply();
}

QWidget* HoveredIconWidget::overlayHost() const {
    if (auto* route = DialogRoute::of(this))
        return route;
    return window();
}

void HoveredIconWidget::placePopup(const QSize& size) {
    if (!m_popup)
        return;
    QWidget* host = m_popup->parentWidget();
    const QRectF anchorRect(m_anchor->mapTo(host, QPoint(0, 0)), QSizeF(m_anchor->size()));
    const QPointF target = pointOf(anchorRect, m_placement.anchorPoint) + QPointF(m_placement.offset);
    const QRectF popupRect(QPointF(0, 0), QSizeF(size));
    const QPointF topLeft = target - pointOf(popupRect, m_placement.popupPoint);
    m_popup->setGeometry(QRect(topLeft.toPoint(), size));
    m_content->setGeometry(m_popup->rect());
}

void HoveredIconWidget::apply() {
    if (!m_popup)
        return;
    const bool present = m_visible || m_overPopup;
    if (present && !m_popup->isVisible()) {
        QWidget* host = overlayHost();
        if (m_popup->parentWidget() != host)
            m_popup->setParent(host);
        placePopup(collapsedSize);
        m_popup->show();
        m_popup->raise();
    }
    m_sizeAnimation->stop();
    m_sizeAnimation->setStartValue(m_popup->size());
    m_sizeAnimation->setEndValue(targetSize());
    m_sizeAnimation->start();

    const qreal opacity = targetOpacity();
    m_fadeAnimation->stop();
    m_fadeAnimation->setDuration(opacity > m_fade->opacity() ? fadeInMillis : fadeOutMillis);
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(opacity);
    m_fadeAnimation->start();
}

bool HoveredIconWidget::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (watched == m_anchor && (enter || leave))
        enter ? anchorEntered() : anchorLeft();
    else if (watched == m_popup && (enter || leave))
        enter ? popupEntered() : popupLeft();
    return QWidget::eventFilter(watched, event);
}
