#include "presentation/common_widgets/host_overlay.h"

#include <QChildEvent>
#include <QEvent>
#include <algorithm>

namespace {
quint64 nextSequence() {
    static quint64 sequence = 0;
    return ++sequence;
}
} // namespace

HostOverlay::HostOverlay(QWidget* host, Layer layer)
    : QWidget(host), m_host(host), m_layer(layer), m_sequence(nextSequence()) {
    if (host)
        host->installEventFilter(this);
}

void HostOverlay::attach() {
    if (m_host)
        placeIn(m_host->rect());
    show();
    restack(m_host);
}

void HostOverlay::restack(QWidget* host) {
    if (!host)
        return;
    QList<HostOverlay*> overlays;
    for (QObject* child : host->children())
        if (auto* overlay = qobject_cast<HostOverlay*>(child))
            overlays.append(overlay);
    std::sort(overlays.begin(), overlays.end(), [](const HostOverlay* a, const HostOverlay* b) {
        return std::pair(a->m_layer, a->m_sequence) < std::pair(b->m_layer, b->m_sequence);
    });
    for (HostOverlay* overlay : overlays)
        overlay->raise();
}

bool HostOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host) {
        if (event->type() == QEvent::Resize) {
            placeIn(m_host->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A page added after the overlay would otherwise be drawn over it.
            auto* added = static_cast<QChildEvent*>(event)->child();
            if (added->isWidgetType() && !qobject_cast<HostOverlay*>(added))
                restack(m_host);
        }
    }
    return QWidget::eventFilter(watched, event);
}
