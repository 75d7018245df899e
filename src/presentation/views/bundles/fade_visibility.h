#pragma once

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

// Shows and hides a widget by fading it. A widget on its way out is disabled at once, so it
// takes no clicks and no keyboard focus while it fades, and is hidden when the fade ends.
// Belongs to (and dies with) the widget it fades.
class FadeVisibility : public QObject {
    Q_OBJECT
public:
    FadeVisibility(QWidget* widget, int millis);

    // Without animation the widget is at once fully shown or hidden (the first state, say).
    void setShown(bool shown, bool animated = true);
    bool isShown() const { return m_shown; }
    int millis() const { return m_millis; }

private:
    QPointer<QWidget> m_widget;
    QGraphicsOpacityEffect* m_effect;
    QVariantAnimation* m_animation;
    int m_millis;
    bool m_shown = true;
};
