#include "base/server_settings.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zserver {

namespace {

constexpr int MinimumPasswordIterations = 100000;

nlohmann::ordered_json toJson(const ServerSettings& s) {
    nlohmann::ordered_json json;
    json["token_lifetime_seconds"] = s.tokenLifetimeSeconds;
    json["login_failure_limit"] = s.loginFailureLimit;
    json["login_failure_window_seconds"] = s.loginFailureWindowSeconds;
    json["password_iterations"] = s.passwordIterations;
    json["max_request_bytes"] = s.maxRequestBytes;
    json["max_json_bytes"] = s.maxJsonBytes;
    json["max_file_bytes"] = s.maxFileBytes;
    json["max_files_per_upload"] = s.maxFilesPerUpload;
    json["max_image_pixels"] = s.maxImagePixels;
    json["registration_limit_per_minute"] = s.registrationLimitPerMinute;
    json["worker_threads"] = s.workerThreads;
    json["max_connections_per_address"] = s.maxConnectionsPerAddress;
    json["header_timeout_seconds"] = s.headerTimeoutSeconds;
    json["keep_alive_timeout_seconds"] = s.keepAliveTimeoutSeconds;
    return json;
}

template <typename T>
void readPositive(const nlohmann::json& json, const char* key, T& target, T minimum = T(1)) {
    if (!json.contains(key))
        return;
    const auto& value = json.at(key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < static_cast<std::int64_t>(minimum))
        throw std::runtime_error(std::string("settings.json: \"") + key +
                                 "\" must be an integer of at least " + std::to_string(minimum));
    target = value.get<T>();
}

} // namespace

ServerSettings ServerSettings::loadOrCreate(const std::string& dataDir) {
    const QString path = QString::fromStdString(dataDir) + QStringLiteral("/settings.json");
    ServerSettings settings;
    QFile file(path);
    if (!file.exists()) {
        QSaveFile out(path);
        const std::string text = toJson(settings).dump(2) + "\n";
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), qint64(text.size())) < 0 ||
            !out.commit())
            throw std::runtime_error("cannot write " + path.toStdString());
        return settings;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const nlohmann::json json = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object())
        throw std::runtime_error("settings.json is not a JSON object");
    readPositive(json, "token_lifetime_seconds", settings.tokenLifetimeSeconds);
    readPositive(json, "login_failure_limit", settings.loginFailureLimit);
    readPositive(json, "login_failure_window_seconds", settings.loginFailureWindowSeconds);
    readPositive(json, "password_iterations", settings.passwordIterations, MinimumPasswordIterations);
    readPositive(json, "max_request_bytes", settings.maxRequestBytes, std::size_t(1024));
    readPositive(json, "max_json_bytes", settings.maxJsonBytes, std::size_t(1024));
    readPositive(json, "max_file_bytes", settings.maxFileBytes, std::size_t(1024));
    readPositive(json, "max_files_per_upload", settings.maxFilesPerUpload);
    readPositive(json, "max_image_pixels", settings.maxImagePixels, std::int64_t(1024));
    readPositive(json, "registration_limit_per_minute", settings.registrationLimitPerMinute);
    readPositive(json, "worker_threads", settings.workerThreads, 2);
    readPositive(json, "max_connections_per_address", settings.maxConnectionsPerAddress);
    readPositive(json, "header_timeout_seconds", settings.headerTimeoutSeconds);
    readPositive(json, "keep_alive_timeout_seconds", settings.keepAliveTimeoutSeconds);
    return settings;
}

} // namespace zserver
