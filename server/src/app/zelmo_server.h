#pragma once

#include <memory>
#include <string>

namespace zserver {

class Database;
struct Deployment;
class PasswordHasher;
class PictureStorage;
struct ServerSettings;

// The whole server on one data folder: storage, services and routes, and the HTTP listener.
// Constructing it opens (or creates) everything in the folder; listen() starts serving.
class ZelmoServer {
public:
    explicit ZelmoServer(const std::string& dataDir);
    ZelmoServer(const std::string& dataDir, const Deployment& deployment);
    ~ZelmoServer();

    // Binds and starts serving; returns the port, or -1 when the address cannot be used.
    int listen(const std::string& host, int port);
    void stop();

    Database& database();
    PasswordHasher& passwordHasher();
    const PictureStorage& pictureStorage() const;
    const ServerSettings& settings() const;
    const std::string& dataDir() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace zserver
