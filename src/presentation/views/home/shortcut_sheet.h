#pragma once

#include <QWidget>

class QLabel;
class QGridLayout;
class QScrollArea;

// The F1 sheet: every keyboard shortcut of the program by group, in the current language, and
// where the log file is, for support. On a window too low for all of it, the list scrolls (the
// arrow and page keys too: the list has the keyboard while the sheet is open).
class ShortcutSheet : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutSheet(QWidget* parent = nullptr);

    // The rows as shown: keys, a tab, the description.
    QStringList rowTexts() const;
    QScrollArea* scrollArea() const { return m_scroll; }

    // Everything at once, when the window has room for it.
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    QLabel* m_title;
    QScrollArea* m_scroll;
    QWidget* m_body = nullptr;
};
