#pragma once

#include <QWidget>

class QLabel;

// What the window shows while start-up decides the first screen (the profile request may wait
// for a server that does not answer): the logo, a spinner and "connecting", so the program is
// seen to be alive from its first second.
class StartUpView : public QWidget {
    Q_OBJECT
public:
    explicit StartUpView(QWidget* parent = nullptr);

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_text = nullptr;
};
