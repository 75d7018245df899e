#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

class CoolDownTimer;

// What a form knows of its cooldown: the timer it follows and the text of the last tick,
// absent until the first tick and again once the time is up. Follows one timer at a time;
// when the form goes away, the timer ticks on without it.
class CoolDownWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Follows `timer` (nullptr: nothing to follow).
    void follow(CoolDownTimer* timer);
    // A cooldown is under way: its text is shown or its timer still ticks.
    bool isRunning() const;
    const std::optional<QString>& text() const { return m_text; }

Q_SIGNALS:
    void changed();

private:
    QPointer<CoolDownTimer> m_timer;
    std::optional<QString> m_text;
};
