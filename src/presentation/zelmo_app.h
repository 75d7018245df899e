#pragma once

#include <QWidget>

class QVBoxLayout;

// The root window. It shows the home page exactly while the signed-in user is an
// administrator, and the sign-in page otherwise; signing in and out switch by themselves.
//
// Made with `Opening::afterStartUp`, it shows the start-up view (StartUpView) instead until
// startUp() has restored the signed-in user, so that a window is there from the first second
// even while the profile request waits for a server that does not answer; only then is the root
// set up as before.
class ZelmoApp : public QWidget {
    Q_OBJECT
public:
    static const QSize signInSize;

    enum class Opening { now, afterStartUp };

    explicit ZelmoApp(QWidget* parent = nullptr, Opening opening = Opening::now);

    QWidget* currentPage() const { return m_page; }
    bool isStartingUp() const { return m_startingUp; }

    // Shows the window at once and restores the signed-in user (AuthController::initUser); when
    // that is done, sets the root up and shows the first screen.
    void startUp();

    // Brings the window to the front (a second start of the program asks for this).
    void bringToFront();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setUp();
    void finishStartUp();
    void showPageFor(bool admitted);
    void installLanguageHandler();
    void afterFirstFrame();

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_page = nullptr;
    bool m_showsHome = false;
    bool m_firstFramePainted = false;
    bool m_startingUp = false;
};
