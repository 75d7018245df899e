#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class RoundIconWidget;

// The head of the step column: the word "steps" and a round black button that adds a step.
class AddStepWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddStepWidget(std::function<void()> onAdd, QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    RoundIconWidget* addButton() const { return m_add; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_label;
    RoundIconWidget* m_add;
};
