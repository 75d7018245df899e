#pragma once

#include <QWidget>
#include <functional>

class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;

// What lies under the picture area of the steps editor: the step's description (six lines) and
// the buttons "delete" and "save".
class PictureBottomWidgets : public QWidget {
    Q_OBJECT
public:
    PictureBottomWidgets(TextEditingController* description, std::function<void()> onDelete,
                         std::function<void()> onSave, QWidget* parent = nullptr);

    TextInputWidget* descriptionField() const { return m_description; }
    SimpleButtonWidget* deleteButton() const { return m_delete; }
    SimpleButtonWidget* saveButton() const { return m_save; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TextInputWidget* m_description;
    SimpleButtonWidget* m_delete;
    SimpleButtonWidget* m_save;
};
