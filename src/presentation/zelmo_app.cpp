#include "presentation/zelmo_app.h"

#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/logging.h"
#include "presentation/constants/app_constants/window_sizes.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/utils/size_adapter.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/home/home_page.h"
#include "presentation/views/start_up/start_up_view.h"

#include <QCoroTask>

#include <QTimer>
#include <QVBoxLayout>

const QSize ZelmoApp::signInSize = WindowSizes::signIn;

ZelmoApp::ZelmoApp(QWidget* parent, Opening opening) : QWidget(parent) {
    setObjectName(QStringLiteral("ZelmoApp"));
    setWindowTitle(QStringLiteral("ZelmoDesktop"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (opening == Opening::afterStartUp) {
        m_startingUp = true;
        m_page = new StartUpView(this);
        m_layout->addWidget(m_page);
        return;
    }
    setUp();
}

void ZelmoApp::startUp() {
    show();
    auto& auth = ControllerRegistry::instance().get<AuthController>();
    // The window owns the wait: gone with it, nothing is set up.
    QCoro::connect(auth.initUser(), this, [this] { finishStartUp(); });
}

void ZelmoApp::finishStartUp() {
    if (!m_startingUp)
        return;
    m_startingUp = false;
    QWidget* view = std::exchange(m_page, nullptr);
    m_layout->removeWidget(view);
    view->deleteLater();
    qCInfo(lcStartup) << "start-up finished; showing the first screen";
    setUp();
}

void ZelmoApp::setUp() {
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->applyStoredHostname();
    installLanguageHandler();

    auto& registry = ControllerRegistry::instance();
    if (auto* auth = registry.find<AuthController>()) {
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>& user) {
            showPageFor(user && user->isAdmitted());
        });
    } else {
        showPageFor(false);
    }
}

void ZelmoApp::installLanguageHandler() {
    auto* language = ControllerRegistry::instance().find<LanguageController>();
    if (!language)
        return;
    // Every widget retranslates itself on the LanguageChange event the switch sends, so
    // typed text and scroll positions survive a change of language.
    language->onLanguageChange = [language](const LanguageModel& chosen) {
        Localization::instance().setLanguage(chosen.code);
        language->updateListsOnChangingLanguage();
        language->currentLanguage.set(chosen);
        language->currentLanguage.refresh();
    };
}

void ZelmoApp::showPageFor(bool admitted) {
    if (m_page && admitted == m_showsHome)
        return;
    QWidget* next = admitted ? static_cast<QWidget*>(new HomePage(this)) : new AuthPage(this);
    if (m_page) {
        m_layout->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_page = next;
    m_showsHome = admitted;
    m_layout->addWidget(m_page);
    m_page->show();
}

void ZelmoApp::bringToFront() {
    qCInfo(lcApp) << "brought to the front by a second start";
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void ZelmoApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeAdapter::instance().setWindowSize(size());
}

bool ZelmoApp::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A top-level widget paints its whole tree while handling UpdateRequest (or Paint on
    // some platforms); whichever comes first has drawn the first frame.
    // The start-up view's frames do not count: the root's first frame is the one after it.
    if (!m_firstFramePainted && !m_startingUp && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint))
        afterFirstFrame();
    return handled;
}

void ZelmoApp::afterFirstFrame() {
    m_firstFramePainted = true;
    // The version text appears right after the first frame, never in it.
    QTimer::singleShot(0, this, [] {
        if (auto* app = ControllerRegistry::instance().find<AppController>()) {
            app->appVersion.set(AppIdentity::current().version());
            app->firstFrameDrawn();
        }
    });
}
