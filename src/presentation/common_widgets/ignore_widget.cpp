#include "presentation/common_widgets/ignore_widget.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

const QColor IgnoreWidget::washColor = QColor(255, 255, 255, 179);

IgnoreWidget::IgnoreWidget(QWidget* child, bool disabled, QWidget* parent) : QWidget(parent), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);

    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("ignoreVeil"));
    m_veil->setAutoFillBackground(true);
    QPalette wash = m_veil->palette();
    wash.setColor(QPalette::Window, washColor);
    m_veil->setPalette(wash);
    // Every pointer event that lands on the veil stops there.
    m_veil->installEventFilter(this);
    m_veil->setMouseTracking(true);
    setIgnoring(disabled);
}

void IgnoreWidget::setIgnoring(bool disabled) {
    if (disabled && !m_disabled)
        keepFocusOut();
    else if (!disabled && m_disabled)
        letFocusIn();
    m_disabled = disabled;
    m_veil->setGeometry(rect());
    m_veil->setVisible(disabled);
    if (disabled)
        m_veil->raise();
}

void IgnoreWidget::keepFocusOut() {
    // Disabling the widgets would take focus away too, but would also repaint them in the
    // platform's disabled colours under the veil; taking their focus policy keeps the look.
    QList<QWidget*> widgets = m_child->findChildren<QWidget*>();
    widgets.prepend(m_child);
    const bool hadFocus = m_child->isAncestorOf(QApplication::focusWidget()) || m_child->hasFocus();
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        m_savedPolicies.append({widget, widget->focusPolicy()});
        widget->setFocusPolicy(Qt::NoFocus);
    }
    if (!hadFocus)
        return;
    // Hand the focus to the next widget outside; with none, nobody keeps it.
    focusNextPrevChild(true);
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == m_child || m_child->isAncestorOf(focused)))
        focused->clearFocus();
}

void IgnoreWidget::letFocusIn() {
    for (const auto& [widget, policy] : std::as_const(m_savedPolicies))
        if (widget)
            widget->setFocusPolicy(policy);
    m_savedPolicies.clear();
}

void IgnoreWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
}

bool IgnoreWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_veil) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
