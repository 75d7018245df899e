#pragma once

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/window_widget.h"

#include <QWidget>

namespace test_support {

// The content of the top dialog as a `Content` (inside its window frame, for windows), or
// nullptr when no dialog is open or it holds something else.
template <typename Content> Content* topDialogContent() {
    const QList<DialogRoute*> dialogs = AppDialogs::openDialogs();
    if (dialogs.isEmpty())
        return nullptr;
    QWidget* content = dialogs.last()->content();
    if (auto* window = qobject_cast<WindowWidget*>(content))
        content = window->content();
    return qobject_cast<Content*>(content);
}

} // namespace test_support
