#pragma once

#include "presentation/updater/installer_starter.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace test_support {

// Records what would have been started, and the bytes of that file at that moment, instead of
// starting anything.
class RecordingStarter final : public InstallerStarter {
public:
    explicit RecordingStarter(bool succeeds = true) : m_succeeds(succeeds) {}
    bool start(const QString& installerPath) override {
        started << installerPath;
        QFile file(installerPath);
        bytesStarted = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return m_succeeds;
    }
    QStringList started;
    QByteArray bytesStarted;

private:
    bool m_succeeds;
};

} // namespace test_support
