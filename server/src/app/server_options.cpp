#include "app/server_options.h"

namespace zserver {

const char* ServerOptions::usage() {
    return "usage: zelmo-server --data DIR [--host 127.0.0.1] [--port 7799] [--demo] [--seed FILE|-]\n";
}

std::optional<ServerOptions> ServerOptions::parse(const QStringList& arguments, std::string& error) {
    ServerOptions options;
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
