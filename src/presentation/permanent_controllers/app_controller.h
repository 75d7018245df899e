#pragma once

#include "core/controller.h"
#include "core/observable.h"
#include "presentation/common_widgets/expandable_button_view_model.h"
#include "presentation/common_widgets/offline_bar_widget.h"
#include "presentation/utils/connectivity_source.h"
#include "presentation/utils/text_piece.h"

#include <QList>
#include <QPointer>
#include <chrono>
#include <memory>
#include <optional>

class GetHostnameUseCase;
class SetHostnameUseCase;
class ServiceRegistry;

// Application-wide state that belongs to no module: the connectivity watch with its offline
// bar, the server address, the version text, the home screen's sections, the sign-in
// page's flags and the drag-over flag; and the search highlighting of list screens.
class AppController : public Controller {
    Q_OBJECT
public:
    // Without server-address access and without a connectivity watch (widget tests).
    explicit AppController(QObject* parent = nullptr);
    AppController(ServiceRegistry& services, std::shared_ptr<ConnectivitySource> connectivity,
                  QObject* parent = nullptr);
    ~AppController() override;

    void onInit() override;

    // The versioned base address requests go to.
    QString getHostname() const;
    // The custom host name typed by the user.
    void setHostname(const QString& hostname);
    // A server address typed in an earlier run (the setting "hostname") applies again.
    void applyStoredHostname();

    // Appends the pieces of `text` to `spans`, the occurrences of `searchText` (compared in
    // lower case, letters kept as written in `text`) bold. Without a search, or with an
    // empty search text, the whole text is one plain piece.
    static void showMatchedCharacters(const QString& text, QList<TextPiece>& spans, const QString& searchText,
                                      bool isSearching);

    // The root window has drawn its first frame; the connectivity watch starts after it.
    void firstFrameDrawn();

    // The state last acted upon, absent before the first report.
    std::optional<ConnectivityState> lastConnectivityResult() const { return m_lastConnectivityResult; }
    bool isFirstConnectivityEvent() const { return m_isFirstConnectivityEvent; }
    // True during the wait after the first report.
    bool isAwaitingFirstReport() const { return m_awaitingFirstReport; }
    // The wait after the first report; tests shorten it.
    void setFirstReportDelay(std::chrono::milliseconds delay) { m_firstReportDelay = delay; }

    // The version text the sign-in corner shows (AppIdentity's), set once the first frame is up.
    Observable<QString> appVersion;
    // The sign-in page shows its registration success view.
    Observable<bool> registrationSucceeded{false};
    // The sign-in page shows the registration form instead of the login form.
    bool isRegisterMode = false;
    Observable<QList<ExpandableButtonViewModel>> sections;
    // Set while files are dragged over the window (large dialogs veil themselves).
    Observable<bool> isDragOver{false};
    // The offline bar while it is shown.
    Observable<QPointer<OfflineBarWidget>> snackBar;

private:
    void startConnectivityWatch();
    void onConnectivityChanged(ConnectivityState state);
    void updateStatus(ConnectivityState state);

    std::shared_ptr<GetHostnameUseCase> m_getHostname;
    std::shared_ptr<SetHostnameUseCase> m_setHostname;
    std::shared_ptr<ConnectivitySource> m_connectivity;
    bool m_initialised = false;
    bool m_firstFrameDrawn = false;
    bool m_watching = false;
    bool m_isFirstConnectivityEvent = true;
    bool m_awaitingFirstReport = false;
    std::optional<ConnectivityState> m_lastConnectivityResult;
    std::chrono::milliseconds m_firstReportDelay{1000};
};
