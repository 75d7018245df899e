#include "presentation/utils/first_frame_quitter.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

FirstFrameQuitter* FirstFrameQuitter::installIf(const QStringList& arguments, QWidget* window, Action quit) {
    if (!window || !arguments.contains(QLatin1String(option)))
        return nullptr;
    if (!quit)
        quit = [] {
            std::fflush(nullptr);
            std::_Exit(0);
        };
    return new FirstFrameQuitter(window, std::move(quit));
}

FirstFrameQuitter::FirstFrameQuitter(QWidget* window, Action quit)
    : QObject(window), m_window(window), m_quit(std::move(quit)) {
    // The widget sees the update requests and paints of later frames; the first exposure
    // paints inside the native window's handler, which the widget never hears of.
    window->installEventFilter(this);
    watchNativeWindow();
}

void FirstFrameQuitter::watchNativeWindow() {
    QWindow* native = m_window ? m_window->windowHandle() : nullptr;
    if (native && native != m_native) {
        native->installEventFilter(this);
        m_native = native;
    }
}

bool FirstFrameQuitter::eventFilter(QObject* watched, QEvent* event) {
    if (m_fired)
        return false;
    switch (event->type()) {
    case QEvent::WinIdChange:
        // Installed before show(), the native window comes later.
        watchNativeWindow();
        break;
    case QEvent::Expose:
        if (auto* native = qobject_cast<QWindow*>(watched); native && native->isExposed())
            fire();
        break;
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        if (watched == m_window && m_window->isVisible())
            fire();
        break;
    default:
        break;
    }
    return false;
}

void FirstFrameQuitter::fire() {
    m_fired = true;
    // Queued: the event being filtered is the one that paints the frame; it runs first.
    QMetaObject::invokeMethod(
        this, [this] { m_quit(); }, Qt::QueuedConnection);
}
