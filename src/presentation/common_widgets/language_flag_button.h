#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flag of the language dialog: the picture, 70 × 70, with a ring while it is the
// current language and a dotted frame while it has the keyboard focus.
class LanguageFlagButton : public QAbstractButton {
    Q_OBJECT
public:
    LanguageFlagButton(const QString& asset, const QString& languageName, int size, QWidget* parent = nullptr);

    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_flag;
    int m_size;
    bool m_current = false;
};
