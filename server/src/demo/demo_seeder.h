#pragma once

#include <optional>
#include <string>

namespace zserver {

class ZelmoServer;

// --demo: fills a data folder with demo data the first time, and never again: the accounts,
// bundles and workflows of the Demo* classes and an update feed that announces no update.
class DemoSeeder {
public:
    // Seeds when the folder has not been seeded yet. The password of "admin" is
    // `adminPassword` when given; otherwise one is generated and returned (the only time it
    // is ever shown). Returns absent when nothing new needs showing.
    static std::optional<std::string> seedOnce(ZelmoServer& server,
                                               const std::optional<std::string>& adminPassword);
};

} // namespace zserver
