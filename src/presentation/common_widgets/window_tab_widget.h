#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class CloseButtonWidget;
class QLabel;
class RoundIconWidget;
class TextEditingController;
class TextInputWidget;

// The title tab of a window dialog, drawn on the window-tab picture. It shows the title, a
// long one cut at its end with "…" (the whole in its tooltip). With a text controller an edit
// button (shown while the tab is hovered) puts a field holding the title in its place. Confirming with the check
// button (or Enter) runs the name-apply action when the field holds text, and puts the
// title back when it is empty. The close button at the right closes the dialog.
class WindowTabWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tabSize{420, 72};
    static constexpr int titleWidth = 250;
    static constexpr int titleOffset = 20;

    WindowTabWidget(QString title, std::function<void()> onNameApply, TextEditingController* controller,
                    QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool isEditing() const { return m_editing; }
    bool isHovered() const { return m_hovered; }
    // Present only with a controller, and shown only while editing.
    TextInputWidget* nameField() const { return m_field; }
    RoundIconWidget* editButton() const { return m_editButton; }
    RoundIconWidget* checkButton() const { return m_checkButton; }
    CloseButtonWidget* closeButton() const { return m_close; }
    QLabel* titleLabel() const { return m_label; }

    void startEditing();
    void finishEditing();

    QSize sizeHint() const override { return tabSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showTitle();
    int labelWidth() const;

    QString m_title;
    std::function<void()> m_onNameApply;
    QPointer<TextEditingController> m_controller;
    QLabel* m_label = nullptr;
    TextInputWidget* m_field = nullptr;
    RoundIconWidget* m_editButton = nullptr;
    RoundIconWidget* m_checkButton = nullptr;
    CloseButtonWidget* m_close = nullptr;
    bool m_editing = false;
    bool m_hovered = false;
};
