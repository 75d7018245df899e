#pragma once

#include <QWidget>

class QLabel;
class QGridLayout;

// The F1 sheet: every keyboard shortcut of the program by group, in the current language, and
// where the log file is, for support.
class ShortcutSheet : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutSheet(QWidget* parent = nullptr);

    // The rows as shown: keys, a tab, the description.
    QStringList rowTexts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QLabel* m_title;
    QWidget* m_body = nullptr;
};
