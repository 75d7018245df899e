#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace zserver {

// zelmo-server --data DIR [--host 127.0.0.1] [--port 7799] [--demo] [--seed FILE|-]
struct ServerOptions {
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 7799;
    bool demo = false;
    std::optional<std::string> seedFile; // "-" reads the seed from standard input

    // Absent (with `error` set) when the arguments are not usable.
    static std::optional<ServerOptions> parse(const QStringList& arguments, std::string& error);
    static const char* usage();
};

} // namespace zserver
