#include "presentation/utils/focus_chain.h"

#include <QWidget>

void FocusChain::link(QWidget* anchor, const QList<QWidget*>& widgets) {
    if (!anchor)
        return;
    QWidget* last = anchor;
    for (QWidget* next : widgets) {
        if (!next)
            continue;
        QWidget::setTabOrder(last, next);
        last = next;
    }
}

QWidget* FocusChain::lastWithin(QWidget* container) {
    QWidget* last = container;
    for (QWidget* next = container->nextInFocusChain(); next && next != container && container->isAncestorOf(next);
         next = next->nextInFocusChain())
        last = next;
    return last;
}
