#pragma once

#include "core/memory_settings_store.h"
#include "data/core/network/api_service.h"
#include "support/fake_auth_local_data_source.h"
#include "support/fake_network_access_manager.h"
#include "support/gate.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

// The request engine put together the way start-up does it -- the three interceptors and
// the three named clients in the service registry -- over a fake network (or a real
// manager for loopback tests), with an in-memory session box and settings, and with the
// two built-in server addresses the test chooses. Everything is undone on destruction.
class NetworkTestbed {
public:
    static inline const QString localServer = QStringLiteral("http://10.0.0.1:7799");
    static inline const QString publicServer = QStringLiteral("http://10.0.0.2:7799");

    explicit NetworkTestbed(QString local = localServer, QString publicAddress = publicServer,
                            std::shared_ptr<QNetworkAccessManager> manager = nullptr);
    ~NetworkTestbed();
    NetworkTestbed(const NetworkTestbed&) = delete;
    NetworkTestbed& operator=(const NetworkTestbed&) = delete;

    // The named client; its time-outs shortened to `timeouts` when given.
    ApiService& service(const QString& name, std::optional<HttpTimeouts> timeouts = std::nullopt);

    // Null when the testbed runs on a real manager.
    FakeNetworkAccessManager* fake() const { return m_fake; }
    FakeAuthLocalDataSource& sessions() { return *m_sessions; }
    MemorySettingsStore& settings() { return *m_settings; }
    // The downloads folder the registered services write the user's files to.
    QString downloadsFolder();

    // What the session-renewal hook does (it answers no unless told otherwise), and how
    // often it was asked. The hook waits at renewalGate before it answers.
    void setRenewal(std::function<bool()> renewal) { m_renewal = std::move(renewal); }
    int renewalCalls() const { return m_renewalCalls; }
    Gate renewalGate;

private:
    static QCoro::Task<bool> answerRenewal(NetworkTestbed* bed);

    std::shared_ptr<QNetworkAccessManager> m_manager;
    FakeNetworkAccessManager* m_fake = nullptr;
    // Stands in for the user's downloads folder (DownloadsFolder); made when first asked for,
    // so a test that watches the temporary folder sees nothing of it otherwise.
    std::unique_ptr<QTemporaryDir> m_downloads;
    std::shared_ptr<FakeAuthLocalDataSource> m_sessions = std::make_shared<FakeAuthLocalDataSource>();
    std::shared_ptr<MemorySettingsStore> m_settings = std::make_shared<MemorySettingsStore>();
    std::function<bool()> m_renewal = [] { return false; };
    int m_renewalCalls = 0;
};
