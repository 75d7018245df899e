#include "app/server_options.h"

namespace zserver {

const char* ServerOptions::usage() {
    return "usage: zelmo-server --data DIR [--host 127.0.0.1] [--port 7799] [--demo] [--seed FILE|-]\n";
}

// Keep the options and variables here in step with packaging/linux/zelmo-server.1 (a test
// compares them).
std::string ServerOptions::helpText() {
    return std::string(usage()) +
           "       zelmo-server --help | --version\n"
           "The reference server of the Zelmo picture documentation system.\n"
           "\n"
           "Options:\n"
           "  --data DIR      the data folder (required; made with mode 0700 when missing)\n"
           "  --host ADDRESS  the address to listen on (default 127.0.0.1)\n"
           "  --port PORT     the port to listen on (default 7799; 0 picks a free one)\n"
           "  --demo          fill an empty data folder with demo data at the first start\n"
           "  --seed FILE     create or update the accounts of a JSON file (- reads standard input)\n"
           "  -h, --help      show this help and end\n"
           "  --version       show the version and end\n"
           "\n"
           "Environment:\n"
           "  ZELMO_ADMIN_PASSWORD  the password of the demo administrator \"admin\" (with --demo);\n"
           "                        when empty, one is generated and printed once\n"
           "  ZELMO_DATABASE        a PostgreSQL database (postgresql://HOST:PORT/NAME?user=USER) shared\n"
           "                        by several server processes instead of DIR/zelmo.db; its password\n"
           "                        belongs in PGPASSFILE, never here\n"
           "  ZELMO_SIGNING_KEY_FILE  the token signing key (base64, mode 0600) that every process of\n"
           "                        one deployment is given, instead of DIR/jwt-signing.key\n"
           "\n"
           "When ready it prints one line: listening on http://HOST:PORT. SIGINT or SIGTERM stops it.\n"
           "The manual page zelmo-server(1) describes the data folder and its settings.\n";
}

std::string ServerOptions::versionText() {
    return std::string("zelmo-server ") + ZELMO_SERVER_APP_VERSION +
           "\n"
           "Copyright the ZelmoDesktop authors.\n"
           "Licensed under the Apache License, Version 2.0.\n";
}

std::optional<ServerOptions> ServerOptions::parse(const QStringList& arguments, std::string& error) {
    ServerOptions options;
    // Wherever they stand, and whatever else is wrong: the first of the two answers.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--help" || arguments[i] == u"-h") {
            options.help = true;
            return options;
        }
        if (arguments[i] == u"--version") {
            options.version = true;
            return options;
        }
    }
    bool hasData = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool takesValue =
            argument == u"--data" || argument == u"--host" || argument == u"--port" || argument == u"--seed";
        if (argument == u"--demo") {
            options.demo = true;
            continue;
        }
        if (!takesValue) {
            error = "unknown argument " + argument.toStdString();
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = argument.toStdString() + " needs a value";
            return std::nullopt;
        }
        const QString value = arguments[++i];
        if (argument == u"--data") {
            options.dataDir = value.toStdString();
            hasData = !value.isEmpty();
        } else if (argument == u"--host") {
            options.host = value.toStdString();
        } else if (argument == u"--seed") {
            options.seedFile = value.toStdString();
        } else {
            bool ok = false;
            options.port = value.toInt(&ok);
            if (!ok || options.port < 0 || options.port > 65535) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
        }
    }
    if (!hasData) {
        error = "--data DIR is required";
        return std::nullopt;
    }
    return options;
}

} // namespace zserver
