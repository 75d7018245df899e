#pragma once

#include <QWidget>

class QLabel;
class SimpleButtonWidget;

// A question with two answers: the text and two buttons side by side, the confirming one in
// black on the right. The dialog closes with true for `yesKey`, false for `noKey`, and without a
// value when dismissed. The texts are translation keys, so the dialog retranslates itself.
class QuestionDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 180;

    QuestionDialog(QString questionKey, QString yesKey, QString noKey, QWidget* parent = nullptr);

    QLabel* questionLabel() const { return m_question; }
    SimpleButtonWidget* yesButton() const { return m_yes; }
    SimpleButtonWidget* noButton() const { return m_no; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_questionKey;
    QString m_yesKey;
    QString m_noKey;
    QLabel* m_question = nullptr;
    SimpleButtonWidget* m_yes = nullptr;
    SimpleButtonWidget* m_no = nullptr;
};
