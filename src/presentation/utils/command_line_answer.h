#pragma once

#include "core/app_identity.h"

#include <optional>
#include <string>
#include <string_view>

// What the program answers on the command line instead of starting: --help and --version.
// The answer is given before anything else happens (no display, no log file, no hand-over to a
// copy that is already running), so it works in a terminal without a desktop and while the
// program is open. The texts are English: the language setting is read only by a real start.
class CommandLineAnswer {
public:
    static constexpr auto helpOption = "--help";
    static constexpr auto shortHelpOption = "-h";
    static constexpr auto versionOption = "--version";

    // The text to print for these arguments (argv[0] is the program), or nothing when the
    // program should start. The first of the two options named wins.
    static std::optional<std::string> of(int argc, const char* const argv[], const AppIdentity& identity);

    static std::string helpText();
    // The version on the first line, the update channel on the second.
    static std::string versionText(const AppIdentity& identity);
};
