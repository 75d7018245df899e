#include "support/sign_in_client.h"

#include "core/downloads_folder.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "data/constants/api_constants.h"
#include "data/core/record_store/box_file.h"
#include "data/core/record_store/frame_codec.h"
#include "data/core/record_store/hive_boxes.h"
#include "data/core/record_store/session_hive_dto_adapter.h"
#include "data/core/record_store/type_registry.h"
#include "di/init_di.h"
#include "presentation/app_binding.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/views/auth/auth_page.h"
#include "presentation/views/auth/auth_text_field.h"
#include "presentation/views/auth/login_page.h"
#include "presentation/views/home/home_page.h"
#include "support/await_task.h"
#include "support/fake_connectivity_source.h"
#include "support/test_secrets_file.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

SignInClient::SignInClient(const ReferenceServer& server) : SignInClient(server.baseUrl()) {}

SignInClient::SignInClient(const QString& baseUrl) : m_baseUrl(baseUrl) {
    qputenv("ZELMO_LOCAL_SERVER", m_baseUrl.toUtf8());
    qputenv("ZELMO_PUBLIC_SERVER", m_baseUrl.toUtf8());
}

SignInClient::~SignInClient() {
    stop();
    qunsetenv("ZELMO_LOCAL_SERVER");
    qunsetenv("ZELMO_PUBLIC_SERVER");
    ApiConstants::reset();
}

void SignInClient::stop() {
    if (m_window)
        for (DialogRoute* dialog : AppDialogs::openDialogs())
            dialog->finish();
    m_window.reset();
    ControllerRegistry::instance().clear();
    ServiceRegistry::instance().reset();
    HiveBoxes::close();
    m_network.reset();
}

bool SignInClient::start() {
    stop();
    ApiConstants::reset();
    Localization::instance().init(m_settings.get());
    // English unless a language was chosen in an earlier run, which a restart keeps.
    if (!m_settings->getString(QStringLiteral("locale")))
        Localization::instance().setLanguage(QStringLiteral("en"));
    auto& services = ServiceRegistry::instance();
    m_network = std::make_shared<CountingNetworkAccessManager>();
    services.registerInstance<QNetworkAccessManager>(m_network);
    services.registerInstance<SettingsStore>(m_settings);
    services.registerLazySingleton<DownloadsFolder>([this](ServiceRegistry&) {
        if (!m_downloads)
            m_downloads = std::make_shared<QTemporaryDir>();
        return std::make_shared<DownloadsFolder>(DownloadsFolder{m_downloads->path()});
    });
    // The machine's own network state has no say in these tests.
    services.registerInstance<ConnectivitySource>(std::make_shared<FakeConnectivitySource>());
    if (m_beforeStart)
        m_beforeStart(services);
    initDi([]() -> QCoro::Task<bool> { co_return false; }, services);
    HiveBoxes::init(m_records.path());
    AppBinding::dependencies();
    try {
        test_support::awaitTask(auth().initUser(), 20000);
    } catch (const std::exception&) {
        return false;
    }
    m_window = std::make_unique<ZelmoApp>();
    m_window->setMinimumSize(ZelmoApp::signInSize);
    m_window->setMaximumSize(ZelmoApp::signInSize);
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get(), 5000);
}

AuthController& SignInClient::auth() const {
    return ControllerRegistry::instance().get<AuthController>();
}

AuthPage* SignInClient::authPage() const {
    return m_window ? qobject_cast<AuthPage*>(m_window->currentPage()) : nullptr;
}

HomePage* SignInClient::homePage() const {
    return m_window ? qobject_cast<HomePage*>(m_window->currentPage()) : nullptr;
}

LoginPage* SignInClient::loginPage() const {
    AuthPage* page = authPage();
    return page ? page->loginPage() : nullptr;
}

void SignInClient::typeCredentials(const QString& username, const QString& password) {
    LoginPage* form = loginPage();
    if (!form)
        return;
    QLineEdit* name = form->usernameField()->input()->lineEdit();
    QLineEdit* secret = form->passwordField()->input()->lineEdit();
    name->clear();
    QTest::keyClicks(name, username);
    secret->clear();
    test_support::TestSecretsFile::record(password);
    QTest::keyClicks(secret, password);
    QTest::keyClick(secret, Qt::Key_Return);
}

QString SignInClient::warning() const {
    const auto dialogs = AppDialogs::openDialogs();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it)
        if (auto* content = qobject_cast<WarningDialog*>((*it)->content()))
            return content->textLabel()->text();
    return {};
}

QString SignInClient::takeWarning() {
    const QString text = warning();
    for (DialogRoute* dialog : AppDialogs::openDialogs())
        dialog->finish();
    return text;
}

QStringList SignInClient::sessionFrames() const {
    QFile file(BoxFile::filePath(m_records.path(), QStringLiteral("session")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TypeRegistry registry;
    registry.registerAdapter(std::make_shared<SessionHiveDtoAdapter>());
    const FrameCodec::Decoded decoded = FrameCodec(registry).decode(file.readAll());
    QStringList tokens;
    for (const Frame& frame : decoded.frames) {
        const auto* session = std::any_cast<SessionHiveDto>(&frame.value);
        tokens << (frame.deletion ? QString() : session ? session->accessToken : QStringLiteral("?"));
    }
    return tokens;
}
