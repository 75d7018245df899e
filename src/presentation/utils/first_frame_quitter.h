#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;
class QWindow;

// Ends the program as soon as its window has drawn its first frame, so that start-up can be
// timed from the outside (launch to first frame). The window paints while it handles its first
// exposure or update request; the end is queued behind that event, so the frame has been drawn
// and handed to the platform when it comes. By default the process ends there and then, without
// running what start-up queued for after the first frame or tearing anything down, so that the
// time measured is the time to the frame. Ordinary runs never create one.
class FirstFrameQuitter : public QObject {
public:
    static constexpr auto option = "--quit-after-first-frame";
    using Action = std::function<void()>;

    // Watches `window` (best before it is shown) when `arguments` hold the option and yields
    // the watcher, which belongs to the window; yields nullptr otherwise. `quit` runs once,
    // after the first frame; by default it ends the process with exit code 0.
    static FirstFrameQuitter* installIf(const QStringList& arguments, QWidget* window, Action quit = {});

    bool hasFired() const { return m_fired; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstFrameQuitter(QWidget* window, Action quit);
    void watchNativeWindow();
    void fire();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_native;
    Action m_quit;
    bool m_fired = false;
};
