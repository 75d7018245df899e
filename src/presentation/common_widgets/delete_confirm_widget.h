#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class SimpleButtonWidget;

// The content of a delete confirmation: a red circle with the delete picture, the question
// and the buttons "back" (closes the dialog) and "delete" (runs the action). The action
// decides whether the dialog closes: it gets the confirmation, which may be gone by the
// time an asynchronous answer arrives, and calls closeDialog() on it.
class DeleteConfirmWidget : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(QPointer<DeleteConfirmWidget> confirm)>;

    static constexpr int circleSize = 120;
    static constexpr int buttonWidth = 200;
    static const QColor circleColor;
    static const QColor backColor;

    DeleteConfirmWidget(Action action, QString question, QWidget* parent = nullptr);

    void closeDialog();
    QLabel* questionLabel() const { return m_question; }
    SimpleButtonWidget* backButton() const { return m_back; }
    SimpleButtonWidget* deleteButton() const { return m_delete; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Action m_action;
    QLabel* m_question = nullptr;
    SimpleButtonWidget* m_back = nullptr;
    SimpleButtonWidget* m_delete = nullptr;
};
