#pragma once

#include "presentation/common_widgets/snackbar_widget.h"

class UiUtils {
public:
    // Shows `message` (already translated) centred in white on a black bar at the bottom of
    // the dialog or window that holds `context`, for the usual four seconds.
    static SnackbarWidget*
    showSuccessSnackbar(QWidget* context, const QString& message,
                        std::chrono::milliseconds duration = SnackbarWidget::defaultDuration);
};
