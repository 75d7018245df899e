#pragma once

#include <QPointer>
#include <QWidget>

// A widget raised over the other children of a host widget (a window, or an open dialog):
// dialogs and snackbars. It follows the host's size and stays above the host's ordinary
// children, also above pages the host adds later. Among overlays, dialogs stay above
// snackbars, and of the same kind the later one is on top.
class HostOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Layer { Snackbar = 1, Dialog = 2 };

    HostOverlay(QWidget* host, Layer layer);

    QWidget* host() const { return m_host; }
    Layer layer() const { return m_layer; }

    // Orders the overlays among the host's children: ordinary children first, then
    // snackbars, then dialogs, each kind in the order it was opened.
    static void restack(QWidget* host);

protected:
    // Places the overlay inside the host's rectangle; called on every resize of the host.
    virtual void placeIn(const QRect& hostRect) = 0;
    // Call once the subclass is built: places the overlay, shows it and restacks.
    void attach();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_host;
    Layer m_layer;
    // Opening order; the host's child list is no guide once overlays have been raised.
    quint64 m_sequence;
};
