#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace zserver {

// zelmo-server --data DIR [--host 127.0.0.1] [--port 7799] [--demo] [--seed FILE|-]
//              | --help | --version
struct ServerOptions {
    std::string dataDir;
    std::string host = "127.0.0.1";
    int port = 7799;
    bool demo = false;
    std::optional<std::string> seedFile; // "-" reads the seed from standard input
    // Asked for the help or the version instead of a run; the other options are then not
    // checked, and no data folder is needed.
    bool help = false;
    bool version = false;

    // Absent (with `error` set) when the arguments are not usable.
    static std::optional<ServerOptions> parse(const QStringList& arguments, std::string& error);
    static const char* usage();
    // The usage line with every option and environment variable explained.
    static std::string helpText();
    static std::string versionText();
};

} // namespace zserver
