#pragma once

#include <QWidget>

class QLabel;
class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;

// Asks for a new name. "save" closes the dialog with the field's text, also when it is
// empty or unchanged; "cancel" closes it without a result. No validation: the caller
// decides what an empty name means. Opens with the name selected in the focused field;
// Enter saves.
class RenameDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;
    static constexpr int buttonGap = 10;
    static const QColor fieldFill;
    static const QColor cancelColor;

    explicit RenameDialog(const QString& currentName, QWidget* parent = nullptr);

    TextInputWidget* nameField() const { return m_field; }
    TextEditingController* controller() const { return m_controller; }
    SimpleButtonWidget* cancelButton() const { return m_cancel; }
    SimpleButtonWidget* saveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TextEditingController* m_controller;
    QLabel* m_title;
    TextInputWidget* m_field;
    SimpleButtonWidget* m_cancel;
    SimpleButtonWidget* m_save;
};
