#pragma once

#include <QStringList>

class QWidget;

namespace test_support {
// Files dragged from the desktop and let go over `target`'s centre.
void dropFiles(QWidget* target, const QStringList& paths);
} // namespace test_support
