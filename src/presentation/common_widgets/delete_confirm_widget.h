#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class SimpleButtonWidget;

// The content of a delete confirmation: a red circle with the delete picture, the question
// and the buttons "back" (closes the dialog) and "delete" (runs the action). A question that
// does not delete (moving pictures to the archive) brings its own look: its picture, circle and
// confirm label. The action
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

    // What the question shows besides its text.
    struct Look {
        SvgPicture icon;
        QColor circle;
        QString confirmKey;
    };
    static Look deletion();
    static Look archiving();

    DeleteConfirmWidget(Action action, QString question, QWidget* parent = nullptr);
    DeleteConfirmWidget(Action action, QString question, Look look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }

    void closeDialog();
    QLabel* questionLabel() const { return m_question; }
    SimpleButtonWidget* backButton() const { return m_back; }
    SimpleButtonWidget* deleteButton() const { return m_delete; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Action m_action;
    Look m_look;
    QLabel* m_question = nullptr;
    SimpleButtonWidget* m_back = nullptr;
    SimpleButtonWidget* m_delete = nullptr;
};
