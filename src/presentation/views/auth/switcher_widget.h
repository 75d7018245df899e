#pragma once

#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// The two-state switch between the login and the registration form: a pill 272 × 46 with
// the two labels, and a black pill sliding over the current one. Tapping the uncovered
// label flips the state and reports it.
class SwitcherWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int switcherWidth = 272;
    static constexpr int switcherHeight = 46;
    static constexpr int borderWidth = 2;
    static constexpr int loginWidth = 136;
    static constexpr int signUpWidth = 132;
    static constexpr int pillWidth = 136;
    static constexpr int slideMs = 200;

    explicit SwitcherWidget(std::function<void(bool isSignUp)> onChanged, QWidget* parent = nullptr);

    bool isSignUp() const { return m_isSignUp; }
    // Where the black pill is now (0 or 136 at rest).
    qreal pillX() const { return m_pillX; }
    QRect loginLabelRect() const;
    QRect signUpLabelRect() const;

    QSize sizeHint() const override { return {switcherWidth, switcherHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::function<void(bool)> m_onChanged;
    bool m_isSignUp = false;
    qreal m_pillX = 0;
    QVariantAnimation m_slide;
};
