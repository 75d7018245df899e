#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class SimpleButtonWidget;
class TextEditingController;
class TextInputWidget;
class BundleController;

// Asks for the name of a new bundle and then opens the window that gathers its pictures. The
// name counts without surrounding blanks and needs more than three characters: "save" does
// nothing before that (the field keeps the focus). Enter saves, Escape cancels. Nothing is sent
// to the server here; the bundle comes into being with its first upload.
class CreateBundleNameDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumNameLength = 4;
    static constexpr QSize contentSize{400, 100};
    static constexpr int buttonGap = 10;
    static const QColor fieldFill;
    static const QColor cancelColor;

    // `onDone` runs once the new bundle's pictures were uploaded.
    explicit CreateBundleNameDialog(std::function<void()> onDone, QWidget* parent = nullptr);

    // Lets AppDialogs::openCreateBundleName open this dialog; called once at start-up.
    static void registerFactory();

    TextInputWidget* nameField() const { return m_field; }
    SimpleButtonWidget* cancelButton() const { return m_cancel; }
    SimpleButtonWidget* saveButton() const { return m_save; }

    // What "save" does.
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void focusField();

    std::function<void()> m_onDone;
    QPointer<BundleController> m_controller;
    TextEditingController* m_text;
    QLabel* m_title;
    QLabel* m_label;
    TextInputWidget* m_field;
    SimpleButtonWidget* m_cancel;
    SimpleButtonWidget* m_save;
};
