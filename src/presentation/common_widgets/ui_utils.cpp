#include "presentation/common_widgets/ui_utils.h"

#include "presentation/common_widgets/dialog_route.h"
#include "presentation/common_widgets/snackbar_widget.h"

SnackbarWidget* UiUtils::showSuccessSnackbar(QWidget* context, const QString& message,
                                             std::chrono::milliseconds duration) {
    if (!context)
        return nullptr;
    // The nearest host: the open dialog the context sits in, else its window.
    QWidget* host = DialogRoute::of(context);
    if (!host)
        host = context->window();
    return new SnackbarWidget(host, message, Qt::black, Qt::white, duration);
}
