#pragma once

#include "api_client.h"
#include "test_database.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace zserver {
class ZelmoServer;
}

// The server in this process, on a free loopback port with a fresh temporary data folder (and a
// fresh PostgreSQL database when the tests run against one, TestDatabase).
// Accounts are made directly in its database, so a test starts from exactly the users it names.
class TestServer {
public:
    // `settings` is written to settings.json before start (for example a short token lifetime);
    // `prepare` may put more into the folder first (a database as an older server left it).
    // With `sharingDatabaseWith` (tests against PostgreSQL), a second server process on the
    // other's database and signing key, with a data folder of its own.
    explicit TestServer(const nlohmann::json& settings = nlohmann::json::object(),
                        const std::function<void(const std::string& dataDir)>& prepare = {},
                        const TestServer* sharingDatabaseWith = nullptr);
    ~TestServer();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    std::string dataDir() const;
    zserver::ZelmoServer& server() { return *m_server; }

    // Creates (or updates) an account; returns its id.
    std::string addUser(const std::string& name, const std::string& role, const std::string& password = "");
    ApiClient client() const { return ApiClient("127.0.0.1", m_port); }
    // Signs in and returns a client carrying the token (empty token when refused).
    ApiClient clientFor(const std::string& name, const std::string& password) const;
    // A signed-in client for a new account of `role` named after it.
    ApiClient clientWithRole(const std::string& role);

private:
    QTemporaryDir m_dir;
    TestDatabase m_database;
    std::unique_ptr<zserver::ZelmoServer> m_server;
    int m_port = -1;
};
