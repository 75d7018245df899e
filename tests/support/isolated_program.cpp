#include "support/isolated_program.h"

#include <QDir>
#include <QFile>

QProcessEnvironment isolatedProgramEnvironment(const QTemporaryDir& home) {
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Port 9 (discard) on loopback: nothing answers there.
    env.insert(QStringLiteral("ZELMO_LOCAL_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    env.insert(QStringLiteral("ZELMO_PUBLIC_SERVER"), QStringLiteral("http://127.0.0.1:9"));
    return env;
}
