#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class EditUserController;
class QLabel;
class RoundIconWidget;
class TimerModel;

// The password area of the user editor. While a cooldown runs for the user it shows the time
// left; otherwise, for a user who may get a new password, "regenerate_password" and the round
// button that asks the server for one (it lands on the clipboard and the cooldown starts).
class GeneratePasswordWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelWidth = 120;
    static constexpr int gap = 13;
    static const QColor buttonColor;

    GeneratePasswordWidget(EditUserController* controller, QString userId, bool offered,
                           QWidget* parent = nullptr);

    // The user and whether a new password is offered (both change when a new user is created).
    void setUser(QString userId, bool offered);
    QString userId() const { return m_userId; }

    QLabel* regenerateLabel() const { return m_label; }
    RoundIconWidget* regenerateButton() const { return m_button; }
    QLabel* coolDownLabel() const { return m_coolDown; }
    // What the area shows now.
    bool showsCoolDown() const;
    bool showsRegenerate() const;

    // What pressing the button does.
    void onRegeneratePressed();

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> regenerate();
    void refresh();
    void follow(TimerModel* timer);

    QPointer<EditUserController> m_controller;
    QString m_userId;
    bool m_offered;
    QPointer<TimerModel> m_followed;
    QLabel* m_label = nullptr;
    RoundIconWidget* m_button = nullptr;
    QLabel* m_coolDown = nullptr;
};
