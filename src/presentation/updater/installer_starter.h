#pragma once

#include <QString>
#include <memory>

// Starts a verified installer. Replaceable so that tests see what would have been started
// instead of starting it.
class InstallerStarter {
public:
    virtual ~InstallerStarter() = default;
    // False when the installer could not be started.
    virtual bool start(const QString& installerPath) = 0;

    // Opens the file with the program the desktop associates with it.
    static std::shared_ptr<InstallerStarter> system();
};
