#include "presentation/utils/command_line_answer.h"

#include "presentation/utils/first_frame_quitter.h"

std::optional<std::string> CommandLineAnswer::of(int argc, const char* const argv[],
                                                 const AppIdentity& identity) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == helpOption || argument == shortHelpOption)
            return helpText();
        if (argument == versionOption)
            return versionText(identity);
    }
    return std::nullopt;
}

// Keep the options and variables here in step with packaging/linux/zelmo-desktop.1 (a test
// compares them).
std::string CommandLineAnswer::helpText() {
    return std::string("Usage: zelmo-desktop [OPTION]...\n"
                       "The administrators' client of the Zelmo picture documentation server.\n"
                       "One copy runs per user: a second start brings its window to the front and ends.\n"
                       "\n"
                       "Options:\n"
                       "  -h, --help        show this help and end\n"
                       "      --version     show the version and end\n"
                       "      --verbose     log everything and print the log to the terminal too\n"
                       "      ") +
           FirstFrameQuitter::option +
           "\n"
           "                    end once the first window has been drawn (start-up timing)\n"
           "Qt's own options (for example -platform offscreen) are understood too.\n"
           "\n"
           "Environment:\n"
           "  ZELMO_LOCAL_SERVER   address of the company-network server, tried first\n"
           "  ZELMO_PUBLIC_SERVER  address of the public server, used when the first gets no reply\n"
           "  QT_LOGGING_RULES     log categories to turn on (zelmo.network.debug=true, ...);\n"
           "                       the terminal then hears the log too\n"
           "\n"
           "The manual page zelmo-desktop(1) names the files the program keeps.\n";
}

std::string CommandLineAnswer::versionText(const AppIdentity& identity) {
    return "zelmo-desktop " + identity.version().toStdString() +
           "\n"
           "Update channel: " +
           identity.channelName().toStdString() +
           "\n"
           "Copyright the ZelmoDesktop authors.\n"
           "Licensed under the Apache License, Version 2.0.\n";
}
