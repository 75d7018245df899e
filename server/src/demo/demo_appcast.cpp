#include "demo/demo_appcast.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zserver {

void DemoAppcast::write(const std::string& dataDir) {
    const QString folder = QString::fromStdString(dataDir) + QStringLiteral("/appcast");
    const QString path = folder + QStringLiteral("/versions.json");
    if (QFile::exists(path))
        return;
    QDir().mkpath(folder);
    nlohmann::ordered_json build{{"last_version", ZELMO_SERVER_APP_VERSION},
                                 {"changes", nlohmann::json::array()}};
    const nlohmann::ordered_json document{{"test", build}, {"release", build}};
    const std::string text = document.dump(2) + "\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0 ||
        !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace zserver
