#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QLabel;
class LanguageFlagButton;

// Chooses the interface language: the three flags in a row; a flag switches the language at
// once and the dialog stays open until "ok". Left/Right and Tab move between the flags,
// Enter or Space chooses, Escape closes.
class LanguageDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int flagSize = 70;

    explicit LanguageDialog(QWidget* parent = nullptr);

    QList<QAbstractButton*> flagButtons() const;
    QAbstractButton* okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    void choose(int index);
    void refreshMarks();

    QLabel* m_title;
    QList<LanguageFlagButton*> m_flags;
    QAbstractButton* m_ok;
};
