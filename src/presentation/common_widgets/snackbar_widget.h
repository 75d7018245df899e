#pragma once

#include "presentation/common_widgets/host_overlay.h"

#include <QTimer>
#include <chrono>

class QLabel;

// A bar along the bottom of its host with a centred message, hidden (and deleted) after
// its display time. A new bar in the same host replaces the one shown there.
class SnackbarWidget : public HostOverlay {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDuration{4000};
    static constexpr int padding = 16;

    SnackbarWidget(QWidget* host, const QString& message, const QColor& background, const QColor& textColor,
                   std::chrono::milliseconds duration = defaultDuration);

    QString message() const;
    QLabel* messageLabel() const { return m_label; }
    // Hides and deletes the bar now.
    void dismiss();

protected:
    void placeIn(const QRect& hostRect) override;

private:
    QLabel* m_label;
    QTimer m_timer;
};
