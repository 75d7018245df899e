#include "presentation/updater/installer_starter.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
class DesktopInstallerStarter final : public InstallerStarter {
public:
    bool start(const QString& installerPath) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(installerPath));
    }
};
} // namespace

std::shared_ptr<InstallerStarter> InstallerStarter::system() {
    return std::make_shared<DesktopInstallerStarter>();
}
