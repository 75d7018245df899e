#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

// The frame of the two top-level pages: the content fills the window on white, the
// application's version sits in the bottom-left corner, and a click that no control
// takes clears the keyboard focus.
class BasePage : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;

    explicit BasePage(const Builder& builder, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    QString versionText() const { return m_version->text(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeVersion();

    QWidget* m_content = nullptr;
    QLabel* m_version = nullptr;
};
