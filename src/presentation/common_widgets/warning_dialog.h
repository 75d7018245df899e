#pragma once

#include <QWidget>

class QLabel;
class SimpleButtonWidget;

// The warning dialog's content: the message centred above one "ok" button that closes it.
// A message that is a translation key is shown translated, and again after a language change.
class WarningDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 140;

    explicit WarningDialog(const QString& message, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    SimpleButtonWidget* okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_message;
    QLabel* m_text;
    SimpleButtonWidget* m_ok;
};
