#include "presentation/permanent_controllers/app_controller.h"

#include "core/logging.h"
#include "core/service_registry.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "domain/modules/app_settings/usecases/get_hostname_use_case.h"
#include "domain/modules/app_settings/usecases/set_hostname_use_case.h"
#include "domain/modules/app_settings/usecases/watch_hostname_use_case.h"
#include "presentation/common_widgets/app_dialogs.h"

#include <QTimer>

AppController::AppController(QObject* parent) : Controller(parent) {}

AppController::AppController(ServiceRegistry& services, std::shared_ptr<ConnectivitySource> connectivity,
                             QObject* parent)
    : Controller(parent), m_getHostname(services.get<GetHostnameUseCase>()),
      m_setHostname(services.get<SetHostnameUseCase>()), m_connectivity(std::move(connectivity)) {
    serverAddress.set(getHostname());
    services.get<WatchHostnameUseCase>()->call(
        this, [this](const QString& address) { serverAddress.set(address); });
}

AppController::~AppController() {
    // The bar belongs to the window; it must not outlive the controller that closes it.
    if (OfflineBarWidget* bar = snackBar.get())
        bar->deleteLater();
}

void AppController::onInit() {
    m_initialised = true;
    startConnectivityWatch();
}

void AppController::firstFrameDrawn() {
    m_firstFrameDrawn = true;
    startConnectivityWatch();
}

QString AppController::getHostname() const {
    return m_getHostname ? m_getHostname->call() : QString();
}

void AppController::setHostname(const QString& hostname) {
    if (m_setHostname)
        m_setHostname->call(hostname);
}

void AppController::applyStoredHostname() {
    auto& services = ServiceRegistry::instance();
    if (!services.isRegistered<SettingsStore>())
        return;
    if (const std::optional<QString> hostname =
            services.get<SettingsStore>()->getString(SettingsKeys::hostname))
        setHostname(*hostname);
}

void AppController::startConnectivityWatch() {
    if (m_watching || !m_initialised || !m_firstFrameDrawn || !m_connectivity)
        return;
    m_watching = true;
    connect(m_connectivity.get(), &ConnectivitySource::changed, this, &AppController::onConnectivityChanged);
    m_connectivity->subscribe();
}

void AppController::onConnectivityChanged(ConnectivityState state) {
    if (m_isFirstConnectivityEvent) {
        m_isFirstConnectivityEvent = false;
        m_lastConnectivityResult = state;
        // A first "none" that is corrected within the wait shows nothing.
        m_awaitingFirstReport = true;
        QTimer::singleShot(m_firstReportDelay, this, [this] {
            m_awaitingFirstReport = false;
            // A "none" reported after the first one has shown the bar already; showing it
            // again would only make it slide out and in.
            if (m_lastConnectivityResult == ConnectivityState::none && !snackBar.get())
                updateStatus(ConnectivityState::none);
        });
        return;
    }
    if (m_lastConnectivityResult == state)
        return;
    m_lastConnectivityResult = state;
    updateStatus(state);
}

void AppController::updateStatus(ConnectivityState state) {
    if (OfflineBarWidget* bar = snackBar.get(); bar && !bar->isClosing())
        bar->close();
    snackBar.set(nullptr);
    if (state != ConnectivityState::none)
        return;
    QWidget* window = AppDialogs::host();
    if (!window) {
        qCWarning(lcApp) << "offline, but there is no window to show the bar in";
        return;
    }
    snackBar.set(new OfflineBarWidget(window));
}

void AppController::showMatchedCharacters(const QString& text, QList<TextPiece>& spans,
                                          const QString& searchText, bool isSearching) {
    if (!isSearching || searchText.isEmpty()) {
        spans.append({text, false});
        return;
    }
    // Comparing letter by letter without regard to case keeps the positions of `text`
    // (lower-casing a whole text can change its length).
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype found = text.indexOf(searchText, position, Qt::CaseInsensitive);
        if (found < 0)
            break;
        spans.append({text.mid(position, found - position), false});
        spans.append({text.mid(found, searchText.size()), true});
        position = found + searchText.size();
    }
    if (position < text.size())
        spans.append({text.mid(position), false});
}
