#include "presentation/common_widgets/measure_widget.h"

#include <QLayout>
#include <QWidget>
#include <memory>

QSize measureWidget(QWidget* content) {
    if (!content)
        return {};
    content->ensurePolished();
    if (QLayout* layout = content->layout())
        layout->activate();
    const QSize natural =
        content->sizeHint().expandedTo(content->minimumSizeHint()).expandedTo(content->minimumSize());
    return natural.expandedTo(QSize(0, 0)).boundedTo(content->maximumSize());
}

QSize measureWidget(const std::function<QWidget*()>& build) {
    if (!build)
        return {};
    const std::unique_ptr<QWidget> detached(build());
    return measureWidget(detached.get());
}
