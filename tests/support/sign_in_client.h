#pragma once

#include "core/memory_settings_store.h"
#include "presentation/zelmo_app.h"
#include "support/counting_network_access_manager.h"
#include "support/reference_server.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class AuthController;
class ServiceRegistry;
class AuthPage;
class HomePage;
class LoginPage;

// The real program put together as main() does it -- registries, record store, permanent
// controllers, restored user, root window at the sign-in size -- talking to a reference
// server. The record store's folder and the settings outlive a restart, as on disk.
class SignInClient {
public:
    explicit SignInClient(const ReferenceServer& server);
    // Talking to whatever answers at `baseUrl` (a proxy in front of a reference server).
    explicit SignInClient(const QString& baseUrl);
    ~SignInClient();
    SignInClient(const SignInClient&) = delete;
    SignInClient& operator=(const SignInClient&) = delete;

    // Starts (or restarts) the program; false when the user could not be restored in time.
    bool start();
    void stop();
    // Registrations made on every start before the program's own (replacements for its defaults).
    void setBeforeStart(std::function<void(ServiceRegistry&)> registrations) {
        m_beforeStart = std::move(registrations);
    }

    ZelmoApp* window() const { return m_window.get(); }
    AuthPage* authPage() const;
    HomePage* homePage() const;
    LoginPage* loginPage() const;
    AuthController& auth() const;
    MemorySettingsStore& settings() { return *m_settings; }
    CountingNetworkAccessManager& network() { return *m_network; }
    QString recordFolder() const { return m_records.path(); }

    // Types the credentials into the login form and presses Enter in the password field.
    void typeCredentials(const QString& username, const QString& password);
    // The text of the warning dialog on top, empty when none is open; closes every dialog.
    QString takeWarning();
    QString warning() const;

    // The session box as written: the tokens of its frames, "" for a deletion.
    QStringList sessionFrames() const;

private:
    QString m_baseUrl;
    QTemporaryDir m_records;
    std::shared_ptr<MemorySettingsStore> m_settings = std::make_shared<MemorySettingsStore>();
    // Stands in for the user's downloads folder; made when first asked for.
    std::shared_ptr<QTemporaryDir> m_downloads;
    std::shared_ptr<CountingNetworkAccessManager> m_network;
    std::unique_ptr<ZelmoApp> m_window;
    std::function<void(ServiceRegistry&)> m_beforeStart;
};
