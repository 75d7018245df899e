#include "test_server.h"

#include "app/deployment.h"
#include "app/zelmo_server.h"
#include "base/role.h"
#include "users/account_seeder.h"

#include <QFile>

TestServer::TestServer(const nlohmann::json& settings, const std::function<void(const std::string&)>& prepare,
                       const TestServer* sharingDatabaseWith)
    : m_database(sharingDatabaseWith ? &sharingDatabaseWith->m_database : nullptr) {
    QFile file(m_dir.path() + "/settings.json");
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::fromStdString(settings.dump()));
        file.close();
    }
    if (prepare)
        prepare(dataDir());
    zserver::Deployment deployment;
    deployment.database = m_database.location();
    // The processes of one deployment are given one signing key.
    if (sharingDatabaseWith)
        deployment.signingKeyFile = sharingDatabaseWith->dataDir() + "/jwt-signing.key";
    m_server = std::make_unique<zserver::ZelmoServer>(dataDir(), deployment);
    m_port = m_server->listen("127.0.0.1", 0);
}

TestServer::~TestServer() {
    if (m_server)
        m_server->stop();
}

std::string TestServer::dataDir() const {
    return m_dir.path().toStdString();
}

std::string TestServer::addUser(const std::string& name, const std::string& role,
                                const std::string& password) {
    zserver::AccountSeeder seeder(m_server->database(), m_server->passwordHasher());
    std::optional<std::string> pw;
    if (!password.empty())
        pw = password;
    return seeder.ensure(name, zserver::RoleText::parse(role).value_or(zserver::Role::User), pw).id;
}

ApiClient TestServer::clientFor(const std::string& name, const std::string& password) const {
    ApiClient api = client();
    const auto reply = api.send("POST", "/v1/auth/login", {{"username", name}, {"password", password}});
    const auto json = reply.json();
    if (reply.status == 200 && json.is_object() && json.contains("access_token"))
        api.setToken(json["access_token"].get<std::string>());
    return api;
}

ApiClient TestServer::clientWithRole(const std::string& role) {
    const std::string name = "as-" + role;
    addUser(name, role, "pw-" + role);
    return clientFor(name, "pw-" + role);
}
