#pragma once

#include <QWidget>

class QVBoxLayout;

// The root window. It shows the home page exactly while the signed-in user is an
// administrator, and the sign-in page otherwise; signing in and out switch by themselves.
class ZelmoApp : public QWidget {
    Q_OBJECT
public:
    static const QSize signInSize;

    explicit ZelmoApp(QWidget* parent = nullptr);

    QWidget* currentPage() const { return m_page; }

    // Brings the window to the front (a second start of the program asks for this).
    void bringToFront();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showPageFor(bool admitted);
    void installLanguageHandler();
    void afterFirstFrame();

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_page = nullptr;
    bool m_showsHome = false;
    bool m_firstFramePainted = false;
};
