#pragma once

#include "presentation/views/checklists/checklist_form.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;
class ToggleSwitchWidget;

// Asks for the details of a checklist. The switch "lost_checklist_question" chooses between a
// job checklist (job number, quantity, used or not) and one for a lost serial number; the
// inputs keep their text across the switch. "submit" (or Enter anywhere in the dialog) checks
// the inputs on show (ChecklistForm): refused ones get a red border, a refused quantity the
// range below it, and the dialog stays; an accepted form closes the dialog with the Checklist.
//
// Keyboard: Tab walks switch → inputs → box → submit; Space flips the switch and the box.
class ChecklistDetailsDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentWidth = 420;
    static constexpr int fieldHeight = 50;
    static const QColor fieldFill;

    explicit ChecklistDetailsDialog(QWidget* parent = nullptr);

    ToggleSwitchWidget* lostSwitch() const { return m_lostSwitch; }
    TextInputWidget* jobField() const { return m_job; }
    TextInputWidget* quantityField() const { return m_quantity; }
    TextInputWidget* serialField() const { return m_serial; }
    QCheckBox* usedBox() const { return m_used; }
    QLabel* quantityMessage() const { return m_quantityMessage; }
    SimpleButtonWidget* submitButton() const { return m_submit; }
    ChecklistForm form() const;

    // What "submit" does; yields the check's outcome.
    ChecklistForm::Outcome submit();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyMode();
    static void markField(TextInputWidget* field, bool refused);
    void retranslate();
    QLabel* addTitle(class QVBoxLayout* column, const char* objectName);
    TextInputWidget* addField(class QVBoxLayout* column, TextEditingController* text, const char* objectName);

    TextEditingController* m_jobText;
    TextEditingController* m_quantityText;
    TextEditingController* m_serialText;
    QLabel* m_title = nullptr;
    QLabel* m_lostLabel = nullptr;
    ToggleSwitchWidget* m_lostSwitch = nullptr;
    QWidget* m_lostSection = nullptr;
    QWidget* m_jobSection = nullptr;
    QLabel* m_serialTitle = nullptr;
    TextInputWidget* m_serial = nullptr;
    QLabel* m_jobTitle = nullptr;
    TextInputWidget* m_job = nullptr;
    QLabel* m_quantityTitle = nullptr;
    TextInputWidget* m_quantity = nullptr;
    QLabel* m_quantityMessage = nullptr;
    bool m_quantityRefused = false;
    QCheckBox* m_used = nullptr;
    SimpleButtonWidget* m_submit = nullptr;
};
