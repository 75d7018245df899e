#include "presentation/common_widgets/dialog_route.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr auto kMainActionProperty = "zelmoMainAction";
// Room a dialog keeps to the window's edges.
constexpr int kInsetHorizontal = 40;
constexpr int kInsetVertical = 24;
} // namespace

const QColor DialogRoute::barrierColor = QColor::fromRgba(0x8A000000);

DialogRoute::DialogRoute(QWidget* host, QWidget* content, Options options)
    : HostOverlay(host, Layer::Dialog), m_content(content), m_options(options) {
    setObjectName(QStringLiteral("dialogRoute"));
    setFocusPolicy(Qt::ClickFocus);
    m_previousFocus = QApplication::focusWidget();
    m_content->setParent(this);
    m_content->installEventFilter(this);
    attach();
    m_content->show();
    // Keyboard input leaves the screen below. A content that put the focus into itself while
    // it was shown (its first input, say) keeps it.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !m_content->isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

DialogRoute::~DialogRoute() {
    if (m_finished)
        return;
    m_finished = true;
    const auto waiters = settle(QVariant());
    Q_EMIT finished(QVariant());
    // Resumed now rather than later: at the end of the run no event loop would resume them.
    // Waiters whose object may be gone by now guard it, as every coroutine of a widget does.
    for (std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

std::vector<std::coroutine_handle<>> DialogRoute::settle(const QVariant& result) {
    m_outcome->result = result;
    return std::exchange(m_outcome->waiters, {});
}

DialogRoute* DialogRoute::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* route = qobject_cast<DialogRoute*>(const_cast<QWidget*>(w)))
            return route;
    return nullptr;
}

void DialogRoute::setMainAction(QAbstractButton* button) {
    button->setProperty(kMainActionProperty, true);
}

QAbstractButton* DialogRoute::mainAction() const {
    if (!m_content)
        return nullptr;
    for (QAbstractButton* button : m_content->findChildren<QAbstractButton*>())
        if (button->property(kMainActionProperty).toBool() && button->isVisibleTo(this) && button->isEnabled())
            return button;
    return nullptr;
}

void DialogRoute::finish(const QVariant& result) {
    if (m_finished)
        return;
    m_finished = true;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    deleteLater();
    const auto waiters = settle(result);
    Q_EMIT finished(result);
    // Whoever waits for the dialog resumes here and may open the next one.
    for (std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

void DialogRoute::placeIn(const QRect& hostRect) {
    setGeometry(hostRect);
    if (!m_content)
        return;
    const QSize room(std::max(0, width() - 2 * kInsetHorizontal), std::max(0, height() - 2 * kInsetVertical));
    QSize size;
    switch (m_options.sizing) {
    case Sizing::Fill:
        m_content->setGeometry(rect());
        return;
    case Sizing::Fixed:
        size = m_options.fixedSize;
        break;
    case Sizing::Natural:
        size = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
        if (m_content->hasHeightForWidth())
            size.setHeight(
                std::max(size.height(), m_content->heightForWidth(std::min(size.width(), room.width()))));
        break;
    }
    size = size.boundedTo(room).expandedTo(m_content->minimumSize());
    QRect card(QPoint(0, 0), size);
    card.moveCenter(rect().center());
    m_content->setGeometry(card);
    update();
}

void DialogRoute::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), barrierColor);
    if (m_options.framed && m_content) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(m_content->geometry()), cornerRadius, cornerRadius);
        painter.fillPath(card, Qt::white);
    }
}

bool DialogRoute::isOnBarrier(const QPoint& position) const {
    // Clicks inside an unframed content reach the route only when the content passes them
    // on, i.e. they fell outside whatever the content draws.
    return !m_options.framed || !m_content || !m_content->geometry().contains(position);
}

void DialogRoute::mousePressEvent(QMouseEvent* event) {
    m_pressedOnBarrier = isOnBarrier(event->position().toPoint());
    event->accept();
}

void DialogRoute::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool tapped = m_pressedOnBarrier && isOnBarrier(event->position().toPoint());
    m_pressedOnBarrier = false;
    if (tapped && m_options.barrierDismissible)
        dismiss();
}

void DialogRoute::dismiss() {
    if (m_dismissGuard && !m_dismissGuard())
        return;
    finish();
}

void DialogRoute::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_options.barrierDismissible) {
        dismiss();
        return;
    }
    // What no focused control took: a confirmation's Enter answers with its main action.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat())
        if (QAbstractButton* button = mainAction(); button) {
            button->click();
            return;
        }
    // Keys the dialog does not use never reach the screen below.
    event->accept();
}

bool DialogRoute::focusNextPrevChild(bool next) {
    QWidget* start = QApplication::focusWidget();
    if (!start || !isAncestorOf(start))
        start = this;
    QWidget* candidate = start;
    // Walk the window's focus chain, keeping to the widgets inside this dialog.
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == start)
            break;
        if (isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() &&
            candidate->isVisibleTo(this) && !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool DialogRoute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::LayoutRequest &&
        m_options.sizing == Sizing::Natural && host())
        placeIn(host()->rect());
    return HostOverlay::eventFilter(watched, event);
}
