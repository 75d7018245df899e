#pragma once

#include <QList>

class QWidget;

// Tab order for lists whose entries come and go: every rebuild links the entries, in order,
// after a fixed anchor, so Tab walks the list the way it is shown.
class FocusChain {
public:
    static void link(QWidget* anchor, const QList<QWidget*>& widgets);
};
