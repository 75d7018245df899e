#pragma once

#include "presentation/updater/windows_updater.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QLabel;
class ProgressSpinnerWidget;

// The update window's content: the updater's current step above a spinner. It runs the update
// check once, as soon as it is first shown, and closes its dialog itself when the check ends
// (after an installer was started the program is ending anyway). There is nothing to press: the
// window cannot be dismissed.
class UpdateWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize boxSize{300, 200};
    static constexpr int padding = 10;
    static constexpr int gap = 50;
    static constexpr int spinnerDiameter = 60; // a stroke of 6
    static const QColor spinnerColor;

    // `checkOnShow` false only shows the updater's status, for pictures of the window.
    explicit UpdateWidget(UpdaterOptions options, bool checkOnShow = true, QWidget* parent = nullptr);

    WindowsUpdater* updater() const { return m_updater; }
    QLabel* statusLabel() const { return m_status; }
    ProgressSpinnerWidget* spinner() const { return m_spinner; }
    // How the check ended; absent while it runs or before it started.
    std::optional<WindowsUpdater::Outcome> outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> initializeUpdate();
    void retranslate();

    WindowsUpdater* m_updater;
    QLabel* m_status;
    ProgressSpinnerWidget* m_spinner;
    bool m_checkOnShow;
    bool m_started = false;
    std::optional<WindowsUpdater::Outcome> m_outcome;
};
