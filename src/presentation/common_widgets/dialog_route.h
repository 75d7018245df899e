#pragma once

#include "presentation/common_widgets/host_overlay.h"

#include <QVariant>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;

// One open modal dialog: a dimmed barrier over the whole host window with the content on
// top. The barrier takes every pointer event meant for the screen below, Tab stays inside
// the dialog, and a click on the barrier (or Escape) closes it without a result when the
// dialog is barrier-dismissible. It finishes exactly once, with the result it was closed
// with; a dialog that goes away with its window finishes without one. `closed()` is
// awaitable; waiters resume as the dialog finishes (for a dialog destroyed with its window,
// during that destruction).
class DialogRoute : public HostOverlay {
    Q_OBJECT
public:
    enum class Sizing {
        Natural, // the content's own size
        Fixed,   // `fixedSize`
        Fill     // the whole window; the content draws its own frame
    };
    struct Options {
        bool barrierDismissible = true;
        Sizing sizing = Sizing::Natural;
        QSize fixedSize{};
        // A white card with rounded corners behind the content.
        bool framed = true;
    };

    static constexpr int cornerRadius = 24;
    static const QColor barrierColor;

    DialogRoute(QWidget* host, QWidget* content, Options options);
    ~DialogRoute() override;

    QWidget* content() const { return m_content; }
    const Options& options() const { return m_options; }
    bool isFinished() const { return m_finished; }

    // Closes the dialog with `result`; later calls do nothing.
    void finish(const QVariant& result = {});

    // Consulted when the user dismisses the dialog (a tap on the barrier, Escape): false keeps
    // it open. A content with unsaved work installs one that asks first and closes the dialog
    // itself once the user agreed. finish() is never vetoed.
    void setDismissGuard(std::function<bool()> guard) { m_dismissGuard = std::move(guard); }
    // The user closes the dialog (barrier, Escape, a close control): finishes it without a
    // result unless the guard keeps it open.
    void dismiss();

    // What awaiting the dialog's end needs; shared so that it outlives the dialog.
    struct Outcome {
        std::optional<QVariant> result;
        std::vector<std::coroutine_handle<>> waiters;
    };
    class Closed {
    public:
        explicit Closed(std::shared_ptr<Outcome> outcome) : m_outcome(std::move(outcome)) {}
        bool await_ready() const noexcept { return m_outcome->result.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_outcome->waiters.push_back(waiter); }
        QVariant await_resume() const { return m_outcome->result.value_or(QVariant()); }

    private:
        std::shared_ptr<Outcome> m_outcome;
    };
    // co_await route->closed() gives the result the dialog was closed with.
    Closed closed() const { return Closed(m_outcome); }

    // The open dialog that holds `widget`, or nullptr.
    static DialogRoute* of(const QWidget* widget);

    // Marks `button` as the dialog's main action: Enter presses it unless the focused control
    // uses the key itself (another button, a text field). Contents mark it once, when built.
    static void setMainAction(QAbstractButton* button);
    // The marked button of this dialog that Enter would press now, if any.
    QAbstractButton* mainAction() const;

Q_SIGNALS:
    void finished(const QVariant& result);

protected:
    void placeIn(const QRect& hostRect) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnBarrier(const QPoint& position) const;
    // Records the result and hands the waiters out for resuming.
    std::vector<std::coroutine_handle<>> settle(const QVariant& result);

    QWidget* m_content = nullptr;
    Options m_options;
    QPointer<QWidget> m_previousFocus;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
    bool m_finished = false;
    bool m_pressedOnBarrier = false;
    std::function<bool()> m_dismissGuard;
};
