#pragma once

#include "presentation/common_widgets/host_overlay.h"

#include <QTimer>
#include <QVariantAnimation>
#include <chrono>

class QLabel;

// The red bar along the bottom of the window while the computer is offline: the Wi-Fi-off
// icon and the "please_connect" text, sliding in and out with an ease-out curve. It stays
// until it is closed (or a day has passed).
class OfflineBarWidget : public HostOverlay {
    Q_OBJECT
public:
    static const QColor background;
    static constexpr int padding = 16;
    static constexpr int iconSize = 35;
    static constexpr int iconGap = 30;
    static constexpr std::chrono::milliseconds slideDuration{1000};
    static constexpr std::chrono::seconds displayTime{86400};

    explicit OfflineBarWidget(QWidget* host);

    // How far the bar has come out: 0 hidden below the window, 1 fully shown.
    qreal shownFraction() const { return m_shown; }
    bool isClosing() const { return m_closing; }
    QLabel* messageLabel() const { return m_label; }

    // Slides the bar out and deletes it; later calls do nothing.
    void close();

protected:
    void placeIn(const QRect& hostRect) override;
    void changeEvent(QEvent* event) override;

private:
    void slideTo(qreal target);

    QLabel* m_label = nullptr;
    QVariantAnimation m_slide;
    QTimer m_displayTimer;
    qreal m_shown = 0;
    bool m_closing = false;
};
