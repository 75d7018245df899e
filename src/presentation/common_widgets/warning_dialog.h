#pragma once

#include <QWidget>

class QLabel;
class SimpleButtonWidget;

// The warning dialog's content: the text centred above one "ok" button that closes it.
class WarningDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 140;

    explicit WarningDialog(const QString& text, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    SimpleButtonWidget* okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_text;
    SimpleButtonWidget* m_ok;
};
