#pragma once

#include <QList>

class QWidget;

// Tab order for lists whose entries come and go: every rebuild links the entries, in order,
// after a fixed anchor, so Tab walks the list the way it is shown.
class FocusChain {
public:
    static void link(QWidget* anchor, const QList<QWidget*>& widgets);
    // The last widget of `container`'s own stretch of the focus chain (the container itself when
    // nothing inside it is in the chain): what comes after a side panel goes after this.
    static QWidget* lastWithin(QWidget* container);
};
